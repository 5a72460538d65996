#include "scope/famillescope.h"

#include "data/reglagesscope.h"

#include "data/journal.h"
#include "data/mesurestds.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "scope/echange.h"
#include "scope/reponses.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct TNomsType {
    TTypeMesure type;
    const char* nom;         // the catalogue's name
    const char* mnemonique;  // the TDS programmer manual's
};

constexpr std::array<TNomsType, NombreTypesMesure> Noms{{
    {TTypeMesure::Frequence, "FREQ", "FREQuency"},
    {TTypeMesure::Periode, "PERI", "PERIod"},
    {TTypeMesure::Moyenne, "MEAN", "MEAN"},
    {TTypeMesure::MoyenneCycle, "CMEAN", "CMEan"},
    {TTypeMesure::CreteACrete, "PK2PK", "PK2pk"},
    {TTypeMesure::Efficace, "RMS", "RMS"},
    {TTypeMesure::EfficaceCycle, "CRMS", "CRMs"},
    {TTypeMesure::Minimum, "MINI", "MINImum"},
    {TTypeMesure::Maximum, "MAXI", "MAXImum"},
    {TTypeMesure::Montee, "RISE", "RISe"},
    {TTypeMesure::Descente, "FALL", "FALL"},
    {TTypeMesure::LargeurPos, "PWIDTH", "PWIdth"},
    {TTypeMesure::LargeurNeg, "NWIDTH", "NWIdth"},
}};

const TNomsType& NomsDe(TTypeMesure type) {
    return Noms[static_cast<size_t>(type)];
}

} // namespace

QString NomTypeMesure(TTypeMesure type) {
    return QLatin1String(NomsDe(type).nom);
}

QString MnemoniqueTDS(TTypeMesure type) {
    return QLatin1String(NomsDe(type).mnemonique);
}

std::optional<TTypeMesure> TypeMesureNomme(const QString& nom) {
    const QString t = nom.trimmed();
    for (const TNomsType& n : Noms)
        if (t.compare(QLatin1String(n.nom), Qt::CaseInsensitive) == 0 ||
            MnemoniqueCorrespond(t, QLatin1String(n.mnemonique)))
            return n.type;
    return std::nullopt;
}

TMesureDemandee TMesureDemandee::De(const QString& commande) {
    return {commande, TypeMesureNomme(commande)};
}

QString TFamilleScope::Modele(const QString& identite) const {
    const QStringList champs = identite.split(QLatin1Char(','));
    return champs.size() > 1 ? champs[1].trimmed() : QString();
}

std::optional<double> TFamilleScope::LitPosition(const QString& reponse) const {
    try {
        return LitNombrePoint(ValeurReponse(reponse));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// A text of the dialect with its channel and value.
QString Texte(const QString& modele, int voie, const QString& valeur = {}) {
    QString t = modele;
    t.replace(QLatin1String("%1"), QString::number(voie));
    t.replace(QLatin1String("%2"), valeur);
    return t;
}

} // namespace

QString TFamilleScope::CommandeBaseDeTemps(double secondesDiv) const {
    return Texte(Textes().baseDeTemps, 0, NombreToStrPoint(secondesDiv));
}

QString TFamilleScope::CommandeSensibilite(int voie, double voltsDiv) const {
    return Texte(Textes().sensibilite, voie, NombreToStrPoint(voltsDiv));
}

QString TFamilleScope::RequetePosition(int voie) const {
    return Texte(Textes().requetePosition, voie);
}

QString TFamilleScope::CommandePosition(int voie, double valeur) const {
    return Texte(Textes().position, voie, NombreToStrPoint(valeur));
}

double TFamilleScope::DecalageMaxi(double voltsDiv) const {
    return DecalageMaxiTDS(voltsDiv);
}

double TFamilleScope::ValeurPosition(double volts, double voltsDiv) const {
    return voltsDiv > 0 ? -volts / voltsDiv : 0.0;
}

QString TFamilleScope::RequeteCouplage(int voie) const {
    return Texte(TextesNiveaux().requeteCouplage, voie);
}

QString TFamilleScope::CommandeCouplage(int voie, const QString& reponse) const {
    return Texte(TextesNiveaux().couplage, voie, ValeurReponse(reponse));
}

QString TFamilleScope::CommandeCouplageAlternatif(int voie) const {
    const TTextesNiveaux& t = TextesNiveaux();
    return t.couplage.isEmpty() ? QString() : Texte(t.couplage, voie, t.alternatif);
}

QString TFamilleScope::RequeteNiveauDeclenchement(int voie) const {
    return Texte(TextesNiveaux().requeteNiveau, voie);
}

QString TFamilleScope::CommandeNiveauDeclenchement(int voie, double volts) const {
    const QString& t = TextesNiveaux().niveau;
    return t.isEmpty() ? QString() : Texte(t, voie, NombreToStrPoint(volts));
}

QString TFamilleScope::CommandeNiveauDeclenchementRemis(int voie, const QString& reponse) const {
    const QString& t = TextesNiveaux().niveau;
    return t.isEmpty() ? QString() : Texte(t, voie, ValeurReponse(reponse));
}

QStringList TFamilleScope::CommandesNiveauMoitie(int voie) const {
    QStringList r;
    for (const QString& c : TextesNiveaux().niveauMoitie)
        r << Texte(c, voie);
    return r;
}

QString TFamilleScope::RequeteDeclenchement() const {
    return Textes().requeteDeclenchement;
}

QString TFamilleScope::CommandeDeclenchement(const QString& reponse) const {
    return Texte(Textes().declenchement, 0, ValeurReponse(reponse));
}

QString TFamilleScope::CommandeDeclenchementVoie(int voie) const {
    return Texte(Textes().declenchement, 0, Texte(Textes().sourceVoie, voie));
}

QStringList TFamilleScope::CommandesSequenceUnique() const {
    return Textes().sequenceUnique;
}

QString TFamilleScope::CommandeAcquisition() const {
    return Textes().acquisition;
}

QString TFamilleScope::RequeteEtatAcquisition() const {
    return Textes().requeteEtat;
}

bool TFamilleScope::AcquisitionAchevee(const QString& reponse) const {
    return ValeurReponse(reponse).compare(Textes().etatAcheve, Qt::CaseInsensitive) == 0;
}

QStringList TFamilleScope::CommandesMarcheLibre() const {
    return Textes().marcheLibre;
}

TLectureVoie::TLectureVoie(TEchangeScope& s, int voie) : s_(s), n_(QString::number(voie)) {
    s_.journal().Ecrit(QStringLiteral("lecture de CH") + n_);
}

Erreur TLectureVoie::Echec(const QString& raison) const {
    return Erreur(Ondaxis::tr("Lecture de CH%1 impossible : %2").arg(n_, raison));
}

void TLectureVoie::Ecran(TCourbeLue& c, double voltsDiv, const QStringList& suite) const {
    c.maxi = 5 * voltsDiv;
    c.mini = -c.maxi;
    s_.journal().Ecrit(QStringList{QStringLiteral("Mini ") + FormatJournal(c.mini) +
                                   QStringLiteral(" ; Maxi ") + FormatJournal(c.maxi)} +
                       suite);
}

void TLectureVoie::Convertit(TCourbeLue& c, VecteurOsc& valeurT, QStringList lignes,
                             const std::function<int()>& conversion) const {
    try {
        c.nbrePoints = conversion();
    } catch (const EFileError&) {
        throw;
    } catch (const Erreur& e) {
        c.nbrePoints = 0;
        s_.journal().Ecrit(lignes << QStringLiteral("Erreur lecture CH") + n_
                                  << QStringLiteral("Fin lecture voie"));
        throw Echec(e.texte());
    }
    for (int i = 0; i < std::min(c.nbrePoints, TailleVecteur); ++i)
        valeurT[i] = i * c.xInc;
    s_.journal().Ecrit(lignes << QStringLiteral("NbrePoints ") + QString::number(c.nbrePoints)
                              << QStringLiteral("Fin lecture voie"));
}

void TLectureVoie::EcranTemporel(double secondesDiv, int divisions) {
    if (!(secondesDiv > 0) || !std::isfinite(secondesDiv))
        throw Echec(s_.DerniereErreur().isEmpty()
                        ? QStringLiteral("base de temps illisible.")
                        : QStringLiteral("base de temps illisible (%1).").arg(s_.DerniereErreur()));
    secondesDiv_ = secondesDiv;
    divisions_ = divisions;
}

void TLectureVoie::VerifieEcran(int points, double xInc) const {
    if (divisions_ > 0) EcranCouvert(points, xInc, secondesDiv_, divisions_);
}

void EcranCouvert(int points, double xInc, double secondesDiv, int divisions) {
    const double ecran = divisions * secondesDiv;
    const double couvert = points * xInc;
    // The relative margin keeps a curve exactly on the tolerance, whose
    // product rounds a hair under it, on the side of the curves taken.
    if (couvert >= ecran * (1 - ToleranceEcran) * (1 - 1e-9)) return;
    throw Erreur(QStringLiteral("la courbe ne couvre que %1 des %2 divisions de l'écran "
                                "(%3 point%4 espacé%4 de %5 s à %6 s/div).")
                     .arg(QString::number(couvert / secondesDiv, 'g', 4))
                     .arg(divisions)
                     .arg(points)
                     .arg(points >= 2 ? QStringLiteral("s") : QString(),
                          QString::number(xInc, 'g', 4), QString::number(secondesDiv, 'g', 4)));
}

double TFamilleScope::MesureVerifiee(TEchangeScope& s, int voie,
                                     const TMesureDemandee& m) const {
    const double v = Mesure(s, voie, m);
    if (!s.DerniereErreur().isEmpty()) throw Erreur(s.DerniereErreur());
    return v;
}

QString ValeurReponse(const QString& reponse) {
    const QString t = reponse.trimmed();
    return t.mid(t.lastIndexOf(QChar(' ')) + 1);
}

QString IdentiteSansEntete(const QString& reponse) {
    const QString t = reponse.trimmed();
    const QLatin1String entete("*IDN");
    if (t.size() > entete.size() && t.startsWith(entete, Qt::CaseInsensitive) &&
        t[entete.size()].isSpace())
        return t.mid(entete.size()).trimmed();
    return t;
}
