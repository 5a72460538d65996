#include "data/traduction.h"

#include "data/emplacement.h"
#include "data/fichierini.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace {

TLangue installee = TLangue::Francais;
QTranslator* programme = nullptr;
QTranslator* traductionQt = nullptr;

// The language of a locale name ("fr_FR.UTF-8", "fr", "C.UTF-8", "en_GB").
TLangue LangueDeLocale(const QString& nom) {
    return nom == QLatin1String("fr") || nom.startsWith(QLatin1String("fr_")) ||
                   nom.startsWith(QLatin1String("fr."))
               ? TLangue::Francais
               : TLangue::Anglais;
}

void Retire(QTranslator*& t) {
    if (!t) return;
    QCoreApplication::removeTranslator(t);
    delete t;
    t = nullptr;
}

} // namespace

bool LitLangue(const QString& texte, TLangue& langue) {
    if (texte == QLatin1String("fr")) langue = TLangue::Francais;
    else if (texte == QLatin1String("en")) langue = TLangue::Anglais;
    else return false;
    return true;
}

TLangue ChoisitLangue(const QString& force, const QProcessEnvironment& env) {
    TLangue langue = TLangue::Francais;
    if (LitLangue(force, langue)) return langue;
    // LANGUAGE is a list of preferences "fr:en"; the first one decides.
    const QString premiere = env.value(QStringLiteral("LANGUAGE")).section(QChar(':'), 0, 0);
    if (!premiere.isEmpty()) return LangueDeLocale(premiere);
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString valeur = env.value(QString::fromLatin1(v));
        if (!valeur.isEmpty()) return LangueDeLocale(valeur);
    }
    return TLangue::Anglais;
}

bool InstalleLangue(TLangue langue, bool avecQt) {
    Retire(programme);
    Retire(traductionQt);
    installee = langue;
    bool ok = true;
    if (langue == TLangue::Anglais) {
        auto* t = new QTranslator;
        if (t->load(QStringLiteral(":/translations/ondaxis_en.qm"))) {
            programme = t;
            QCoreApplication::installTranslator(programme);
        } else {
            delete t;
            ok = false;
        }
    } else if (avecQt) {
        auto* t = new QTranslator;
        if (t->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            traductionQt = t;
            QCoreApplication::installTranslator(traductionQt);
        } else {
            delete t;
            ok = false;
        }
    }
    return ok;
}

TLangue LangueInstallee() {
    return installee;
}

TLangue LangueDuProgramme(const QStringList& arguments, const QString& fichierIni,
                          QString* inconnue) {
    TLangue langue = TLangue::Francais;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString valeur;
        if (arguments[i] == QLatin1String("--langue") && i + 1 < arguments.size())
            valeur = arguments[i + 1];
        else if (arguments[i].startsWith(QLatin1String("--langue=")))
            valeur = arguments[i].mid(9);
        else
            continue;
        if (LitLangue(valeur, langue)) return langue;
        if (inconnue) *inconnue = valeur;
        break;
    }
    QString reglage;
    if (!fichierIni.isEmpty() && QFileInfo::exists(fichierIni))
        reglage = TFichierIni(fichierIni)
                      .ReadString(QStringLiteral("General"), QStringLiteral("Langue"), QString())
                      .trimmed();
    return ChoisitLangue(reglage);
}

QString CheminIniDefaut() {
    const QString documents = DossierDocuments();
    return documents.isEmpty() ? QString() : documents + QStringLiteral("Kurvanta/Ondaxis.ini");
}
