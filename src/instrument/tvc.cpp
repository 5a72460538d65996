#include "instrument/tvc.h"

#include "data/erreurs.h"
#include "instrument/descripteur.h"
#include "instrument/transport.h"
#include "instrument/transportsim.h"
#include "instrument/transportsocket.h"
#include "sim/oscillosimule.h"

#include <QRegularExpression>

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
}

TTvc::~TTvc() = default;

void TTvc::FixeConfig(const TConfigControle& config) {
    config_ = config;
    if (config_.delaiMs <= 0) config_.delaiMs = TConfigControle{}.delaiMs;
    if (config_.simulateur && !sim_) {
        sim_ = std::make_unique<TOscilloSimule>();
    } else if (!config_.simulateur && sim_) {
        if (transportSimule_) {
            transport_.reset();
            transportSimule_ = false;
        }
        sim_.reset();
    }
}

void TTvc::SearchCriterion(int critere) {
    critere_ = critere;
}

QVariant TTvc::FindList() {
    QVariantList liste;
    for (const TPeripheriqueUsbtmc& p : ListeUsbtmc(config_.racineSysfs))
        liste.append(p.descripteur());
    for (const QString& r : config_.ressourcesSocket)
        if (!r.trimmed().isEmpty()) liste.append(r.trimmed());
    if (sim_) liste.append(QString::fromLatin1(DescripteurSimulateur));
    if (liste.isEmpty()) return {};
    return liste;
}

std::unique_ptr<TTransport> TTvc::ouvre(const QString& descripteur) {
    const TDescripteur d = AnalyseDescripteur(descripteur);
    switch (d.genre) {
    case TDescripteur::dUsb: {
        for (const TPeripheriqueUsbtmc& p : ListeUsbtmc(config_.racineSysfs))
            if (p.repondA(d.idVendor, d.idProduct, d.serie))
                return std::make_unique<TTransportUsbtmc>(
                    config_.racineDev + QLatin1Char('/') + p.noeud, config_.delaiMs, ouvre_);
        throw Erreur(QStringLiteral("Oscilloscope %1 non trouvé : vérifiez qu'il est branché en "
                                    "USB et allumé, puis relancez la recherche.")
                         .arg(descripteur.trimmed()));
    }
    case TDescripteur::dSocket:
        return std::make_unique<TTransportSocket>(d.hote, d.port, config_.delaiMs);
    case TDescripteur::dSimulateur:
        if (!sim_) throw Erreur(QStringLiteral("L'oscilloscope simulé n'est pas activé."));
        if (d.modele != QLatin1String("TDS2012"))
            throw Erreur(QStringLiteral("Modèle simulé inconnu : %1 (seul TDS2012 est simulé).")
                             .arg(d.modele));
        // A new connection reopens a link that the simulator had closed.
        sim_->RetablitConnexion();
        transportSimule_ = true;
        return std::make_unique<TTransportSimule>(*sim_, config_.delaiMs);
    }
    throw Erreur(QStringLiteral("Descripteur d'instrument incorrect : « %1 ».").arg(descripteur));
}

void TTvc::Descriptor(const QString& descripteur) {
    Garde garde(occupe_);
    descripteur_ = descripteur;
    transport_.reset();
    transportSimule_ = false;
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

QVariant TTvc::Get_Attribute(quint32 id) {
    const QVariant v = transport_ ? transport_->Attribut(id)
                                  : AttributCouche(id,
                                                   QStringLiteral("Ondaxis (USBTMC, socket SCPI, "
                                                                  "oscilloscope simulé)"),
                                                   QStringLiteral("VISA 5.8 (sous-ensemble)"));
    if (!v.isValid())
        throw Erreur(QStringLiteral("Attribut VISA inconnu : 0x%1")
                         .arg(QString::number(id, 16).toUpper().rightJustified(8, QChar('0'))));
    return v;
}
