// The interface's language, window by window: every window and dialog built
// under a French and under an English desktop, its controls' texts read by
// object name. Under French they are the texts of tests/fixtures/textes_fr.txt
// byte for byte (captured under French, where no translation of the
// program is loaded and each text is the source literal, which the move to
// translation left as it was); under English each one is the English of its
// French text in the translation source, so that no control is left in
// French.
//
// ONDAXIS_ECRIT_TEXTES=<file> writes the French texts read to <file>
// instead of comparing them (the fixture's capture).
#include "app/aboutbox.h"
#include "app/formmain.h"
#include "data/catalogue.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/traduction.h"
#include "dialogs/balayagedlg.h"
#include "dialogs/constantedlg.h"
#include "dialogs/voiegaindlg.h"
#include "dialogs/voiephasedlg.h"
#include "dialogs/voiesdlg.h"
#include "dialogs/voiexdlg.h"
#include "display/graphe.h"
#include "link/formdde.h"
#include "modes/bodeform.h"
#include "modes/mesurebode.h"
#include "modes/multimetreform.h"
#include "modes/oscilloform.h"
#include "support/bancmode.h"
#include "support/tvcscript.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Textes = QMap<QString, QString>; // "object.property" -> text

// A text on one line of the fixture.
QString Echappe(QString t) {
    return t.replace(QChar('\\'), QStringLiteral("\\\\"))
        .replace(QChar('\n'), QStringLiteral("\\n"));
}
QString Desechappe(const QString& t) {
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QChar('\\') && i + 1 < t.size()) {
            r += t[i + 1] == QChar('n') ? QChar('\n') : t[i + 1];
            ++i;
        } else {
            r += t[i];
        }
    }
    return r;
}

void Ajoute(Textes& t, const QString& cle, const QString& texte) {
    if (!texte.isEmpty()) t.insert(cle, texte);
}

// The name a control is known by: its objectName, or for a label without
// one the name of the control it labels, or its rank among the unnamed
// labels of its named parent.
QString NomControle(QWidget* w, QHash<QString, int>& rangs) {
    if (!w->objectName().isEmpty()) return w->objectName();
    auto* l = qobject_cast<QLabel*>(w);
    if (!l) return {};
    if (l->buddy() && !l->buddy()->objectName().isEmpty())
        return l->buddy()->objectName() + QStringLiteral("@etiquette");
    QWidget* p = l->parentWidget();
    while (p && p->objectName().isEmpty())
        p = p->parentWidget();
    if (!p) return {};
    const QString base = p->objectName() + QStringLiteral("@etiquette");
    return base + QString::number(rangs[base]++);
}

// Every caption, label, hint and button text of `racine` and its children.
Textes Lit(QWidget* racine) {
    Textes t;
    QHash<QString, int> rangs;
    QList<QWidget*> controles{racine};
    controles += racine->findChildren<QWidget*>();
    for (QWidget* w : controles) {
        const QString nom = NomControle(w, rangs);
        if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_"))) continue;
        if (w->isWindow()) Ajoute(t, nom + QStringLiteral(".titre"), w->windowTitle());
        Ajoute(t, nom + QStringLiteral(".bulle"), w->toolTip());
        Ajoute(t, nom + QStringLiteral(".aide"), w->statusTip());
        Ajoute(t, nom + QStringLiteral(".quoi"), w->whatsThis());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            Ajoute(t, nom + QStringLiteral(".texte"), b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            Ajoute(t, nom + QStringLiteral(".texte"), l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            Ajoute(t, nom + QStringLiteral(".titre"), g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            Ajoute(t, nom + QStringLiteral(".invite"), e->placeholderText());
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            Ajoute(t, nom + QStringLiteral(".prefixe"), s->prefix());
            Ajoute(t, nom + QStringLiteral(".suffixe"), s->suffix());
            Ajoute(t, nom + QStringLiteral(".special"), s->specialValueText());
        }
        if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
            Ajoute(t, nom + QStringLiteral(".prefixe"), s->prefix());
            Ajoute(t, nom + QStringLiteral(".suffixe"), s->suffix());
            Ajoute(t, nom + QStringLiteral(".special"), s->specialValueText());
        }
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                Ajoute(t, nom + QStringLiteral(".element%1").arg(i), c->itemText(i));
        if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && e->isReadOnly())
            Ajoute(t, nom + QStringLiteral(".texte"), e->toPlainText());
        if (auto* o = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < o->count(); ++i)
                Ajoute(t, nom + QStringLiteral(".onglet%1").arg(i), o->tabText(i));
        for (QAction* a : w->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
            if (a->objectName().isEmpty() || a->objectName().startsWith(QLatin1String("qt_")))
                continue;
            Ajoute(t, a->objectName() + QStringLiteral(".texte"), a->text());
            if (a->toolTip() != a->text())
                Ajoute(t, a->objectName() + QStringLiteral(".bulle"), a->toolTip());
            Ajoute(t, a->objectName() + QStringLiteral(".aide"), a->statusTip());
        }
    }
    return t;
}

// French text -> English text, from the translation source in the tree.
QHash<QString, QString> Anglais() {
    QHash<QString, QString> r;
    QFile f(QStringLiteral(ONDAXIS_SOURCE_DIR "/translations/ondaxis_en.ts"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    QXmlStreamReader x(&f);
    QString source;
    while (!x.atEnd()) {
        if (!x.readNextStartElement()) continue;
        if (x.name() == QLatin1String("source"))
            source = x.readElementText();
        else if (x.name() == QLatin1String("translation")) {
            const bool fini = x.attributes().value(QLatin1String("type")).isEmpty();
            // A count's plural forms ("%n octet(s)") are no control's text:
            // read as empty, they are left out.
            const QString en = x.readElementText(QXmlStreamReader::SkipChildElements);
            if (!fini || en.isEmpty()) continue;
            r.insert(source, en);
            // A hint "short|long" shows as its two parts.
            if (source.count(QChar('|')) == 1 && en.count(QChar('|')) == 1) {
                for (int k : {0, 1})
                    if (!source.section(QChar('|'), k, k).isEmpty())
                        r.insert(source.section(QChar('|'), k, k), en.section(QChar('|'), k, k));
            }
        }
    }
    return r;
}

// The English of French text `fr`: its translation, or that of the
// translated text it was built from ("Lecture des courbes : %1") with the
// same arguments. Null when there is none.
QString EnAnglais(const QHash<QString, QString>& en, const QString& fr) {
    if (en.contains(fr)) return en.value(fr);
    static const QRegularExpression marque(QStringLiteral("%([1-9])"));
    for (auto i = en.cbegin(); i != en.cend(); ++i) {
        if (!i.key().contains(marque)) continue;
        QString motif = QRegularExpression::escape(i.key());
        // escape() writes "%1" as "\\%1".
        motif.replace(QRegularExpression(QStringLiteral("\\\\%[1-9]")), QStringLiteral("(.*)"));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^") + motif + QStringLiteral("$"),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(fr);
        if (!m.hasMatch()) continue;
        // The arguments in the order of their markers in the French.
        QString anglais = i.value();
        QRegularExpressionMatchIterator k = marque.globalMatch(i.key());
        for (int n = 1; k.hasNext(); ++n)
            anglais.replace(QLatin1Char('%') + k.next().captured(1), m.captured(n));
        return anglais;
    }
    // Lines of translated texts (the Bode diagram's results), line by line.
    if (fr.contains(QChar('\n'))) {
        QStringList lignes;
        for (const QString& ligne : fr.split(QChar('\n'))) {
            lignes << EnAnglais(en, ligne);
            if (lignes.last().isNull()) return {};
        }
        return lignes.join(QChar('\n'));
    }
    // A text put together around a translated text ("CH1 Tension efficace
    // 5 V"): that text translated, the rest without a word.
    QStringList sources = en.keys();
    std::sort(sources.begin(), sources.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& source : sources) {
        const qsizetype n = fr.indexOf(source);
        if (source.size() < 4 || n < 0) continue;
        const QString reste = fr.left(n) + fr.mid(n + source.size());
        if (!reste.contains(QRegularExpression(QStringLiteral("\\p{Ll}{4}"))))
            return fr.left(n) + en.value(source) + fr.mid(n + source.size());
    }
    return {};
}

// A text that needs no translation: names, units and symbols ("CH1",
// "TekVisa", " Hz", "OK"), without a word of four lower-case letters.
bool SansMot(const QString& texte) {
    static const QRegularExpression mot(QStringLiteral("\\p{Ll}{4}"));
    return !texte.contains(mot);
}

// Controls whose text is a name rather than interface, the same in both
// languages: window/control.property.
const QSet<QString> Donnees{
    QStringLiteral("AboutBox/ProductName.texte"), // the product's name
    QStringLiteral("AboutBox/Manuf.texte"),       // the VISA library's maker, once read
};

// The fixture: window -> its French texts.
QHash<QString, Textes> Reference() {
    QHash<QString, Textes> r;
    QFile f(QStringLiteral(ONDAXIS_FIXTURES "/textes_fr.txt"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& ligne : f.readAll().split('\n')) {
        const QList<QByteArray> c = ligne.split('\t');
        if (c.size() != 3) continue;
        r[QString::fromUtf8(c[0])].insert(QString::fromUtf8(c[1]),
                                          Desechappe(QString::fromUtf8(c[2])));
    }
    return r;
}

// The language as the program picks it at start, from a desktop whose only
// locale variable is LANG.
void Desktop(const char* lang) {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        qunsetenv(v);
    qputenv("LANG", lang);
    InstalleLangue(ChoisitLangue(QString()));
}

} // namespace

class TestLangue : public QObject {
    Q_OBJECT

    TBancMode banc_;
    TDialoguesScript dialogues_;
    QHash<QString, Textes> ecrits_; // the capture, when asked

    // Builds window `nom`, reads its texts and deletes it.
    Textes Fenetre(const QString& nom) {
        banc_.prepare(dialogues_);
        // The measurements the multimeter offers, as a first start writes them.
        InstalleCatalogueDefaut(NomFichierIni);
        Textes t;
        const auto lit = [&t](QWidget* w) {
            t = Lit(w);
            delete w;
        };
        if (nom == QLatin1String("FormMain")) {
            TPosteMesure poste(std::make_unique<TTvcScript>());
            TFormMain f(poste);
            f.show();
            t = Lit(&f);
        } else if (nom == QLatin1String("AboutBox")) {
            TAboutBox b(banc_.poste->Tvc1(), QString());
            t = Lit(&b);
        } else if (nom == QLatin1String("ConstanteDlg")) {
            lit(new TConstanteDlg);
        } else if (nom == QLatin1String("FormDDE")) {
            lit(new TFormDDE(*banc_.poste));
        } else if (nom == QLatin1String("BalayageDlg")) {
            lit(new TBalayageDlg);
        } else if (nom == QLatin1String("VoieXDlg")) {
            lit(new TVoieXDlg);
        } else if (nom == QLatin1String("VoiesDlg")) {
            lit(new TVoiesDlg(NomFichierIni));
        } else if (nom == QLatin1String("OscilloForm")) {
            lit(banc_.entre<TOscilloForm>(mOsc));
        } else if (nom == QLatin1String("MultimetreForm")) {
            lit(banc_.entre<TMultimetreForm>(mMult));
        } else if (nom == QLatin1String("BodeResultats")) {
            // The results of a diagram, as its group shows them: an RC
            // low-pass of 1 kHz recorded at 2 points a decade, 100 Hz to
            // 10 kHz (gain, cut-off, bandwidth, both slopes).
            TBodeForm* f = banc_.entre<TBodeForm>(mBode);
            Tgraphe& g = *f->Graphe;
            for (int i = 0; i <= 4; ++i) {
                const double x = 0.1 * std::pow(10.0, i / 2.0); // f / 1 kHz
                g.voie[0]->valeurCourante = 1000 * x;
                g.voie[1]->valeurCourante = 1 / std::sqrt(1 + x * x);
                g.voie[2]->valeurCourante = -std::atan(x) * 180 / std::numbers::pi;
                EnregistrePointBode(g);
            }
            f->AfficheBoutons();
            t = Lit(f->findChild<QGroupBox*>(QStringLiteral("ResultatsGB")));
            delete f;
        } else if (nom == QLatin1String("BodeForm")) {
            TBodeForm* f = banc_.entre<TBodeForm>(mBode);
            // Its axis dialogs, as its panels open them.
            new TVoieGainDlg(*f->Graphe, f);
            new TVoiePhaseDlg(*f->Graphe, f);
            lit(f);
        }
        banc_.termine(nullptr);
        return t;
    }

private slots:
    void cleanupTestCase() {
        const QString chemin = qEnvironmentVariable("ONDAXIS_ECRIT_TEXTES");
        if (chemin.isEmpty()) return;
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QStringList noms = ecrits_.keys();
        noms.sort();
        for (const QString& n : noms)
            for (auto i = ecrits_[n].cbegin(); i != ecrits_[n].cend(); ++i)
                f.write((n + QChar('\t') + i.key() + QChar('\t') + Echappe(i.value()) + QChar('\n'))
                            .toUtf8());
    }

    void textes_data() {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<bool>("anglais");
        for (const char* f :
             {"FormMain", "AboutBox", "ConstanteDlg", "FormDDE", "BalayageDlg", "VoieXDlg",
              "VoiesDlg", "OscilloForm", "MultimetreForm", "BodeForm", "BodeResultats"}) {
            QTest::addRow("%s fr", f) << QString::fromLatin1(f) << false;
            QTest::addRow("%s en", f) << QString::fromLatin1(f) << true;
        }
    }
    void textes() {
        QFETCH(QString, fenetre);
        QFETCH(bool, anglais);
        Desktop(anglais ? "en_US.UTF-8" : "fr_FR.UTF-8");
        const Textes lus = Fenetre(fenetre);
        QVERIFY(!lus.isEmpty());
        if (!qEnvironmentVariableIsEmpty("ONDAXIS_ECRIT_TEXTES")) {
            if (!anglais) ecrits_[fenetre] = lus;
            return;
        }
        const Textes francais = Reference().value(fenetre);
        QVERIFY2(!francais.isEmpty(), "fenêtre absente de textes_fr.txt");
        // The same controls in both languages, each named in the fixture.
        QCOMPARE(lus.keys(), francais.keys());
        if (!anglais) {
            for (auto i = francais.cbegin(); i != francais.cend(); ++i)
                QCOMPARE(lus.value(i.key()).toUtf8(), i.value().toUtf8());
            return;
        }
        const QHash<QString, QString> en = Anglais();
        QVERIFY(!en.isEmpty());
        QStringList fautes;
        for (auto i = francais.cbegin(); i != francais.cend(); ++i) {
            QString attendu = EnAnglais(en, i.value());
            if (attendu.isNull() &&
                (SansMot(i.value()) || Donnees.contains(fenetre + QChar('/') + i.key())))
                attendu = i.value();
            if (attendu.isNull())
                fautes << QStringLiteral("%1: \"%2\" sans traduction").arg(i.key(), i.value());
            else if (lus.value(i.key()) != attendu)
                fautes << QStringLiteral("%1: \"%2\", attendu \"%3\"")
                              .arg(i.key(), lus.value(i.key()), attendu);
        }
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QChar('\n'))));
    }
};

QTEST_MAIN(TestLangue)
#include "test_langue.moc"
