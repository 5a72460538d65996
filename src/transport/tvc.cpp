#include "transport/tvc.h"

#include "data/erreurs.h"
#include "transport/descripteur.h"
#include "transport/transport.h"
#include "transport/transportserie.h"
#include "transport/transportsocket.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

#ifndef ONDAXIS_VERSION
#define ONDAXIS_VERSION "0"
#endif

QVariant AttributCouche(quint32 id, const QString& fabricant, const QString& norme) {
    switch (id) {
    case VI_ATTR_RSRC_MANF_NAME:
        return fabricant;
    case VI_ATTR_RSRC_SPEC_VERSION:
        return norme;
    case VI_ATTR_RSRC_IMPL_VERSION:
        return QStringLiteral(ONDAXIS_VERSION);
    default:
        return {};
    }
}

QStringList DecoupeRessourcesSocket(const QString& valeur) {
    static const QRegularExpression separateurs(QStringLiteral("[,;]"));
    QStringList liste;
    for (const QString& r : valeur.split(separateurs, Qt::SkipEmptyParts))
        if (const QString t = r.trimmed(); !t.isEmpty()) liste.append(t);
    return liste;
}

namespace {

// The serial ports of the device folder that a DDS generator's USB serial
// adapter shows as (ttyUSB* for CH340 and CP210x bridges, ttyACM* for
// CDC-ACM devices), in natural order (ttyUSB2 before ttyUSB10), whatever
// the locale's collation.
QStringList PortsSerie(const QString& racineDev) {
    QStringList noms =
        QDir(racineDev).entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                  QDir::System | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const auto cle = [](const QString& nom) {
        qsizetype i = nom.size();
        while (i > 0 && nom[i - 1].isDigit())
            --i;
        return std::make_pair(nom.left(i), nom.mid(i).toULongLong());
    };
    std::sort(noms.begin(), noms.end(),
              [&](const QString& a, const QString& b) { return cle(a) < cle(b); });
    QStringList l;
    for (const QString& nom : noms)
        l.append(QStringLiteral("ASRL%1/%2::INSTR").arg(racineDev, nom));
    return l;
}

} // namespace

// Marks the control busy for one exchange and refuses a second one started
// from a timer while the first waits.
class TTvc::Garde {
public:
    explicit Garde(bool& occupe) : occupe_(occupe) {
        if (occupe_)
            throw Erreur(QStringLiteral("Un échange avec l'oscilloscope est déjà en cours."));
        occupe_ = true;
    }
    ~Garde() { occupe_ = false; }
    Garde(const Garde&) = delete;
    Garde& operator=(const Garde&) = delete;

private:
    bool& occupe_;
};

TTvc::TTvc() : TTvc(TConfigControle{}) {}

TTvc::TTvc(const TConfigControle& config) {
    FixeConfig(config);
    EnregistreGenre({QStringLiteral("USB"),
                     [](const TConfigControle& c) {
                         QStringList l;
                         for (const TPeripheriqueUsbtmc& p : ListeUsbtmc(c.racineSysfs))
                             l.append(p.descripteur());
                         return l;
                     },
                     [this](const QString& descripteur,
                            const TConfigControle& c) -> std::unique_ptr<TTransport> {
                         const TDescripteur d = AnalyseDescripteur(descripteur);
                         for (const TPeripheriqueUsbtmc& p : ListeUsbtmc(c.racineSysfs))
                             if (p.repondA(d.idVendor, d.idProduct, d.serie))
                                 return std::make_unique<TTransportUsbtmc>(
                                     c.racineDev + QLatin1Char('/') + p.noeud, c.delaiMs, ouvre_);
                         throw Erreur(
                             QStringLiteral("Oscilloscope %1 non trouvé : vérifiez qu'il est "
                                            "branché en USB et allumé, puis relancez la recherche.")
                                 .arg(descripteur.trimmed()));
                     }});
    EnregistreGenre(
        {QStringLiteral("TCPIP"),
         [](const TConfigControle& c) {
             QStringList l;
             for (const QString& r : c.ressourcesSocket)
                 if (!r.trimmed().isEmpty()) l.append(r.trimmed());
             return l;
         },
         [](const QString& descripteur, const TConfigControle& c) -> std::unique_ptr<TTransport> {
             const TDescripteur d = AnalyseDescripteur(descripteur);
             return std::make_unique<TTransportSocket>(d.hote, d.port, c.delaiMs);
         }});
    EnregistreGenre(
        {QStringLiteral("ASRL"), [](const TConfigControle& c) { return PortsSerie(c.racineDev); },
         [](const QString& descripteur, const TConfigControle& c) -> std::unique_ptr<TTransport> {
             const TDescripteur d = AnalyseDescripteur(descripteur);
             return std::make_unique<TTransportSerie>(d.chemin, c.vitesseSerie, c.delaiMs);
         }});
}

TTvc::~TTvc() = default;

void TTvc::FixeConfig(const TConfigControle& config) {
    config_ = config;
    if (config_.delaiMs <= 0) config_.delaiMs = TConfigControle{}.delaiMs;
}

void TTvc::EnregistreGenre(TGenreRessource genre) {
    for (TGenreRessource& g : genres_)
        if (g.prefixe.compare(genre.prefixe, Qt::CaseInsensitive) == 0) {
            g = std::move(genre);
            return;
        }
    genres_.push_back(std::move(genre));
}

void TTvc::RetireGenre(const QString& prefixe) {
    if (transport_ && prefixeOuvert_.compare(prefixe, Qt::CaseInsensitive) == 0) {
        transport_.reset();
        prefixeOuvert_.clear();
    }
    std::erase_if(genres_, [&](const TGenreRessource& g) {
        return g.prefixe.compare(prefixe, Qt::CaseInsensitive) == 0;
    });
}

void TTvc::SearchCriterion(int critere) {
    critere_ = critere;
}

QVariant TTvc::FindList() {
    QVariantList liste;
    for (const TGenreRessource& g : genres_)
        for (const QString& r : g.liste(config_))
            liste.append(r);
    if (liste.isEmpty()) return {};
    return liste;
}

const TGenreRessource* TTvc::genre(const QString& descripteur) const {
    const QString d = descripteur.trimmed();
    for (const TGenreRessource& g : genres_)
        if (d.startsWith(g.prefixe, Qt::CaseInsensitive)) return &g;
    return nullptr;
}

std::unique_ptr<TTransport> TTvc::ouvre(const QString& descripteur) {
    // The text is checked first: a wrong form says which forms are right.
    const TDescripteur d = AnalyseDescripteur(descripteur);
    if (const TGenreRessource* g = genre(descripteur)) {
        auto t = g->ouvre(descripteur, config_);
        prefixeOuvert_ = g->prefixe;
        return t;
    }
    if (d.genre == TDescripteur::dSimulateur)
        throw Erreur(QStringLiteral("L'oscilloscope simulé n'est pas activé."));
    throw Erreur(QStringLiteral("Descripteur d'instrument incorrect : « %1 ».").arg(descripteur));
}

void TTvc::Descriptor(const QString& descripteur) {
    Garde garde(occupe_);
    descripteur_ = descripteur;
    transport_.reset();
    prefixeOuvert_.clear();
    transport_ = ouvre(descripteur);
}

QString TTvc::Descriptor() const {
    return descripteur_;
}

TTransport& TTvc::transport() {
    if (!transport_)
        throw Erreur(QStringLiteral("Aucune session ouverte avec un oscilloscope : connectez-le "
                                    "d'abord."));
    return *transport_;
}

void TTvc::WriteString(const QString& commande) {
    Garde garde(occupe_);
    transport().Ecrit(commande);
}

QString TTvc::ReadString() {
    Garde garde(occupe_);
    return transport().Lit();
}

QByteArray TTvc::ReadBytes() {
    Garde garde(occupe_);
    return transport().LitOctets();
}

QByteArray TTransport::LitOctets() {
    throw Erreur(QStringLiteral("Ce lien ne transmet pas de courbe binaire."));
}

qsizetype FinReponseBloc(const QByteArray& recu) {
    const qsizetype n = recu.size();
    const auto finDeLigne = [&](qsizetype depuis) -> qsizetype {
        const qsizetype k = recu.indexOf('\n', depuis);
        return k < 0 ? -1 : k + 1;
    };
    qsizetype i = 0;
    while (i < n && recu[i] != '#') {
        if (recu[i] == '\n') return i + 1;
        ++i;
    }
    if (i + 1 >= n) return -1;
    const char c = recu[i + 1];
    if (c < '1' || c > '9') return finDeLigne(i + 1);
    const int chiffres = c - '0';
    if (i + 2 + chiffres > n) return -1;
    qint64 longueur = 0;
    for (int k = 0; k < chiffres; ++k) {
        const char d = recu[i + 2 + k];
        if (d < '0' || d > '9') return finDeLigne(i + 1);
        longueur = longueur * 10 + (d - '0');
    }
    const qint64 finDonnees = i + 2 + chiffres + longueur;
    if (finDonnees >= n) return -1;
    return finDeLigne(static_cast<qsizetype>(finDonnees));
}

QVariant TTvc::Get_Attribute(quint32 id) {
    const QVariant v = transport_ ? transport_->Attribut(id)
                                  : AttributCouche(id,
                                                   QStringLiteral("Ondaxis (USBTMC, socket SCPI, "
                                                                  "port série, oscilloscope "
                                                                  "simulé)"),
                                                   QStringLiteral("VISA 5.8 (sous-ensemble)"));
    if (!v.isValid())
        throw Erreur(QStringLiteral("Attribut VISA inconnu : 0x%1")
                         .arg(QString::number(id, 16).toUpper().rightJustified(8, QChar('0'))));
    return v;
}

void TTvc::Set_Attribute(quint32 id, const QVariant& valeur) {
    Garde garde(occupe_);
    if (!transport().FixeAttribut(id, valeur))
        throw Erreur(QStringLiteral("Attribut VISA non modifiable sur %1 : 0x%2")
                         .arg(descripteur_.trimmed(),
                              QString::number(id, 16).toUpper().rightJustified(8, QChar('0'))));
}
