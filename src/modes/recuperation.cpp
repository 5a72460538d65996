#include "modes/recuperation.h"

#include "data/emplacement.h"
#include "data/erreurs.h"
#include "data/texte.h"
#include "data/tr.h"
#include "display/graphe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QByteArray Signature = QByteArrayLiteral("ONDAXIS RECUPERATION 1");

// The shortest text that reads back to the same double; "nan" and "inf"
// as std::to_chars writes them.
QByteArray Nombre(double x) {
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, x);
    return QByteArray(tampon, static_cast<qsizetype>(r.ptr - tampon));
}

bool LitDouble(const QByteArray& t, double& x) {
    if (t.isEmpty()) return false;
    const char* fin = t.constData() + t.size();
    const auto r = std::from_chars(t.constData(), fin, x);
    return r.ec == std::errc() && r.ptr == fin;
}

bool LitEntier(const QByteArray& t, long long& x) {
    if (t.isEmpty()) return false;
    const char* fin = t.constData() + t.size();
    const auto r = std::from_chars(t.constData(), fin, x);
    return r.ec == std::errc() && r.ptr == fin;
}

QByteArray Texte(const QString& s) {
    return s.toUtf8().toPercentEncoding();
}

QString DepuisTexte(const QByteArray& t) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(t));
}

// The settings of a channel that the file keeps.
struct TParametresVoie {
    QString Nom, Unite, Signif, Commentaire, Command;
    bool Active = false, Positive = true, AxeLog = false, AxedB = false;
    TCalculIncertitude CalculIncertitude = ciNone;
    int NumVoie = 1;
    double mini = 0, maxi = 1;
    quint32 couleur = 0;

    static TParametresVoie De(const Tvoie& v) {
        return {v.Nom,    v.Unite,    v.Signif, v.Commentaire, v.Command,
                v.Active, v.Positive, v.AxeLog, v.AxedB,       v.CalculIncertitude,
                v.NumVoie, v.mini,    v.maxi,   v.couleur};
    }
    void Vers(Tvoie& v) const {
        v.Nom = Nom;
        v.Unite = Unite;
        v.Signif = Signif;
        v.Commentaire = Commentaire;
        v.Command = Command;
        v.Active = Active;
        v.Positive = Positive;
        v.AxeLog = AxeLog;
        v.AxedB = AxedB;
        v.CalculIncertitude = CalculIncertitude;
        v.NumVoie = NumVoie;
        v.mini = mini;
        v.maxi = maxi;
        v.couleur = couleur;
    }
};

// The settings of a channel, in the order they are written.
const char* const ClesVoie[] = {"Nom",    "Unite",    "Signif",   "Commentaire", "Command",
                                "Active", "Positive", "Incertitude", "NumVoie",  "mini",
                                "maxi",   "couleur",  "AxeLog",   "AxedB"};

QByteArray ValeurVoie(const TParametresVoie& v, const QByteArray& cle) {
    if (cle == "Nom") return Texte(v.Nom);
    if (cle == "Unite") return Texte(v.Unite);
    if (cle == "Signif") return Texte(v.Signif);
    if (cle == "Commentaire") return Texte(v.Commentaire);
    if (cle == "Command") return Texte(v.Command);
    if (cle == "Active") return v.Active ? "1" : "0";
    if (cle == "Positive") return v.Positive ? "1" : "0";
    if (cle == "Incertitude") return QByteArray::number(int(v.CalculIncertitude));
    if (cle == "NumVoie") return QByteArray::number(v.NumVoie);
    if (cle == "mini") return Nombre(v.mini);
    if (cle == "maxi") return Nombre(v.maxi);
    if (cle == "couleur") return QByteArray::number(v.couleur);
    if (cle == "AxeLog") return v.AxeLog ? "1" : "0";
    return v.AxedB ? "1" : "0";
}

// Sets one setting from its text; false for a value that cannot be.
bool FixeVoie(TParametresVoie& v, const QByteArray& cle, const QByteArray& t) {
    long long n = 0;
    double x = 0;
    const auto booleen = [&](bool& b) {
        if (t != "0" && t != "1") return false;
        b = t == "1";
        return true;
    };
    if (cle == "Nom") v.Nom = DepuisTexte(t);
    else if (cle == "Unite") v.Unite = DepuisTexte(t);
    else if (cle == "Signif") v.Signif = DepuisTexte(t);
    else if (cle == "Commentaire") v.Commentaire = DepuisTexte(t);
    else if (cle == "Command") v.Command = DepuisTexte(t);
    else if (cle == "Active") return booleen(v.Active);
    else if (cle == "Positive") return booleen(v.Positive);
    else if (cle == "AxeLog") return booleen(v.AxeLog);
    else if (cle == "AxedB") return booleen(v.AxedB);
    else if (cle == "Incertitude") {
        if (!LitEntier(t, n) || n < ciNone || n > ciTensionEff) return false;
        v.CalculIncertitude = static_cast<TCalculIncertitude>(n);
    } else if (cle == "NumVoie") {
        if (!LitEntier(t, n) || n < 1 || n > 4) return false;
        v.NumVoie = static_cast<int>(n);
    } else if (cle == "couleur") {
        if (!LitEntier(t, n) || n < 0 || n > 0xFFFFFFFFLL) return false;
        v.couleur = static_cast<quint32>(n);
    } else if (cle == "mini" || cle == "maxi") {
        if (!LitDouble(t, x)) return false;
        (cle == "mini" ? v.mini : v.maxi) = x;
    } else {
        return false;
    }
    return true;
}

// What a file holds once read through.
struct TContenu {
    QString mode;
    QDateTime date;
    int derniere = -1;
    int points = -1;
    TReglagesRecuperation reglages;
    std::array<std::vector<std::pair<QByteArray, QByteArray>>, NbreVoies> voies;
    std::vector<std::vector<double>> lignes;
};

[[noreturn]] void Illisible(const QString& raison) {
    throw Erreur(raison);
}

TContenu Analyse(const QByteArray& octets, const QString& modeAttendu) {
    if (!octets.endsWith('\n')) Illisible(Ondaxis::tr("fichier coupé"));
    const QList<QByteArray> lignes = octets.chopped(1).split('\n');
    if (lignes.value(0) != Signature)
        Illisible(lignes.value(0).startsWith("ONDAXIS RECUPERATION")
                      ? Ondaxis::tr("version inconnue")
                      : Ondaxis::tr("ce n'est pas un fichier de récupération"));
    if (lignes.last() != "fin") Illisible(Ondaxis::tr("fichier coupé"));
    TContenu c;
    for (qsizetype i = 1; i + 1 < lignes.size(); ++i) {
        const QList<QByteArray> m = lignes[i].split(' ');
        const QByteArray& quoi = m.first();
        const auto faute = [&] {
            Illisible(Ondaxis::tr("ligne %1 incorrecte").arg(i + 1));
        };
        long long n = 0;
        if (quoi == "mode" && m.size() == 2) {
            c.mode = DepuisTexte(m[1]);
        } else if (quoi == "date" && m.size() == 2) {
            c.date = QDateTime::fromString(QString::fromLatin1(m[1]), Qt::ISODateWithMs);
            if (!c.date.isValid()) faute();
        } else if (quoi == "points" && m.size() == 2) {
            if (!LitEntier(m[1], n) || n < 0 || n > IndiceMax) faute();
            c.points = static_cast<int>(n);
        } else if (quoi == "derniere" && m.size() == 2) {
            if (!LitEntier(m[1], n) || n < 0 || n >= NbreVoies) faute();
            c.derniere = static_cast<int>(n);
        } else if (quoi == "reglage" && m.size() == 3) {
            c.reglages.insert(DepuisTexte(m[1]), DepuisTexte(m[2]));
        } else if (quoi == "voie" && (m.size() == 4 || m.size() == 3)) {
            if (!LitEntier(m[1], n) || n < 0 || n >= NbreVoies) faute();
            c.voies[size_t(n)].emplace_back(m[2], m.size() == 4 ? m[3] : QByteArray());
        } else if (quoi == "point") {
            if (c.derniere < 0 || m.size() != 1 + 2 * (c.derniere + 1)) faute();
            std::vector<double> v(m.size() - 1);
            for (qsizetype j = 1; j < m.size(); ++j)
                if (!LitDouble(m[j], v[size_t(j - 1)])) faute();
            c.lignes.push_back(std::move(v));
        } else {
            faute();
        }
    }
    if (c.mode != modeAttendu) Illisible(Ondaxis::tr("fichier d'un autre mode"));
    if (!c.date.isValid() || c.derniere < 0 || c.points < 0)
        Illisible(Ondaxis::tr("en-tête incomplet"));
    if (static_cast<int>(c.lignes.size()) != c.points)
        Illisible(Ondaxis::tr("%1 point(s) annoncé(s), %2 présent(s)")
                      .arg(c.points)
                      .arg(c.lignes.size()));
    // Every channel setting is checked here, so that a series offered back
    // is one that can be taken back.
    for (size_t k = 0; k < NbreVoies; ++k) {
        TParametresVoie essai;
        for (const auto& [cle, valeur] : c.voies[k])
            if (!FixeVoie(essai, cle, valeur))
                Illisible(Ondaxis::tr("réglage %1 de la voie %2 incorrect")
                              .arg(QString::fromLatin1(cle))
                              .arg(k));
    }
    return c;
}

QByteArray LitFichier(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) Illisible(f.errorString());
    // A recovery file of 5000 points is far below this; anything larger is
    // not one of ours.
    constexpr qint64 TailleMaxi = 64 * 1024 * 1024;
    if (f.size() > TailleMaxi) Illisible(Ondaxis::tr("fichier trop grand"));
    return f.readAll();
}

} // namespace

// --- One file -------------------------------------------------------------------------

TFichierRecuperation::TFichierRecuperation(const QString& mode, const QString& chemin)
    : mode_(mode), chemin_(chemin) {}

TFichierRecuperation::~TFichierRecuperation() {
    if (verrou_ < 0) return;
    // The lock file goes with the series; it stays beside a series still
    // to be offered, as a place to lock.
    if (!Existe() || proprietaire_) QFile::remove(CheminVerrou());
    ::close(verrou_);
}

bool TFichierRecuperation::Verrouille() {
    if (verrou_ >= 0) return true;
    const QByteArray chemin = QFile::encodeName(CheminVerrou());
    const int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    verrou_ = fd;
    return true;
}

bool TFichierRecuperation::Existe() const {
    return QFileInfo::exists(chemin_);
}

void TFichierRecuperation::Supprime() {
    QFile::remove(chemin_);
}

TSerieRetrouvee TFichierRecuperation::Apercu() const {
    const TContenu c = Analyse(LitFichier(chemin_), mode_);
    return {c.date, c.points};
}

TSerieRetrouvee TFichierRecuperation::Lit(Tgraphe& g, TReglagesRecuperation& reglages) const {
    const TContenu c = Analyse(LitFichier(chemin_), mode_);
    // Every setting was checked by Analyse: a refused file changes nothing.
    std::array<TParametresVoie, NbreVoies> copies;
    for (size_t k = 0; k < NbreVoies; ++k) {
        copies[k] = TParametresVoie::De(*g.voie[k]);
        for (const auto& [cle, valeur] : c.voies[k])
            FixeVoie(copies[k], cle, valeur);
    }
    for (size_t k = 0; k < NbreVoies; ++k)
        copies[k].Vers(*g.voie[k]);
    g.DerniereVoie = c.derniere;
    for (int i = 0; i < c.points; ++i)
        for (int k = 0; k <= c.derniere; ++k) {
            Tvoie& v = *g.voie[size_t(k)];
            v.valeur[i] = c.lignes[size_t(i)][size_t(2 * k)];
            v.incertitude[i] = c.lignes[size_t(i)][size_t(2 * k + 1)];
        }
    g.NbrePoints = c.points;
    reglages = c.reglages;
    return {c.date, c.points};
}

QString TFichierRecuperation::MetDeCote() {
    const QString cote = chemin_ + QStringLiteral(".illisible");
    QFile::remove(cote);
    if (!QFile::rename(chemin_, cote)) QFile::remove(chemin_);
    return cote;
}

QString TFichierRecuperation::Abandonne() {
    if (!Existe()) return {};
    const QString cote = RepertoireDonnees + QStringLiteral("Ondaxis-%1.recup.abandonnee").arg(mode_);
    QFile::remove(cote);
    if (!QFile::rename(chemin_, cote)) QFile::remove(chemin_);
    return cote;
}

// --- This run's file ----------------------------------------------------------------------

QString TRecuperation::IdentifiantExecution() {
    // The process number tells a person which run it was; the random part
    // tells apart runs of two machines that share the folder.
    return QStringLiteral("%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
}

TRecuperation::TRecuperation(const QString& mode) : TFichierRecuperation(mode, QString()) {
    proprietaire_ = true;
    // A name nobody uses yet, locked before anything is written under it.
    for (int essai = 0; essai < 100; ++essai) {
        chemin_ = RepertoireDonnees +
                  QStringLiteral("Ondaxis-%1-%2.recup").arg(mode, IdentifiantExecution());
        if (Existe() || QFileInfo::exists(CheminVerrou())) continue;
        if (Verrouille()) return;
    }
    // The folder cannot take a lock (read-only, full): the series is still
    // written under this name, just not protected from another copy.
}

std::vector<std::unique_ptr<TSerieLaissee>> TRecuperation::Laissees() const {
    const QRegularExpression nom(QStringLiteral("^Ondaxis-%1(-[0-9A-Za-z]+)*\\.recup$")
                                     .arg(QRegularExpression::escape(mode_)));
    struct TTrouvee {
        std::unique_ptr<TSerieLaissee> serie;
        bool lisible;
        QDateTime date;
    };
    std::vector<TTrouvee> trouvees;
    const QDir dossier(RepertoireDonnees);
    for (const QString& f : dossier.entryList(QDir::Files, QDir::Name)) {
        if (!nom.match(f).hasMatch()) continue;
        auto serie = std::make_unique<TSerieLaissee>(mode_, dossier.filePath(f));
        if (QFileInfo(serie->Chemin()) == QFileInfo(chemin_)) continue;
        // A run still alive holds its lock; a file taken by another copy
        // meanwhile is gone once its lock is free.
        if (!serie->Verrouille() || !serie->Existe()) continue;
        TTrouvee t{std::move(serie), true, {}};
        try {
            t.date = t.serie->Apercu().date;
        } catch (const Erreur&) {
            t.lisible = false;
        }
        trouvees.push_back(std::move(t));
    }
    std::stable_sort(trouvees.begin(), trouvees.end(), [](const TTrouvee& a, const TTrouvee& b) {
        if (a.lisible != b.lisible) return !a.lisible;
        return a.date < b.date;
    });
    std::vector<std::unique_ptr<TSerieLaissee>> r;
    for (TTrouvee& t : trouvees)
        r.push_back(std::move(t.serie));
    return r;
}

void TRecuperation::Ecrit(const Tgraphe& g, const TReglagesRecuperation& reglages) {
    const int n = std::clamp(g.NbrePoints, 0, IndiceMax);
    if (n == 0) {
        Supprime();
        return;
    }
    const int derniere = std::clamp(g.DerniereVoie, 0, NbreVoies - 1);
    QByteArray r;
    r.reserve(256 + qsizetype(n) * (derniere + 1) * 48);
    r += Signature + '\n';
    r += "mode " + Texte(mode_) + '\n';
    r += "date " + QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    r += "points " + QByteArray::number(n) + '\n';
    r += "derniere " + QByteArray::number(derniere) + '\n';
    for (auto i = reglages.cbegin(); i != reglages.cend(); ++i)
        r += "reglage " + Texte(i.key()) + ' ' + Texte(i.value()) + '\n';
    for (int k = 0; k < NbreVoies; ++k)
        for (const char* cle : ClesVoie)
            r += "voie " + QByteArray::number(k) + ' ' + cle + ' ' +
                 ValeurVoie(TParametresVoie::De(*g.voie[size_t(k)]), cle) + '\n';
    for (int i = 0; i < n; ++i) {
        r += "point";
        for (int k = 0; k <= derniere; ++k) {
            const Tvoie& v = *g.voie[size_t(k)];
            r += ' ' + Nombre(v.valeur[i]) + ' ' + Nombre(v.incertitude[i]);
        }
        r += '\n';
    }
    r += "fin\n";
    EcritFichierAtomique(chemin_, r);
}

