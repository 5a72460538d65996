/*
 * Computes what a two-channel oscilloscope would show and send for a modelled generator and
 * circuit, from settings held in one object. Setters validate and store; curve reads then sample
 * the signal model around the trigger, add noise and quantise to 8-bit levels, and the curve and
 * preamble text are built from the same scale and range helpers so that a reader can turn levels
 * back into volts and seconds. Measurements work on the noise-free model, limited to the
 * digitizer's range. The chosen model fixes the dialect, and with it the command table, the screen
 * width and the record length, so it must be set before the defaults are derived.
 */
#include "sim/scopesimule.h"

#include "data/erreurs.h"
#include "data/tr.h"
#include "data/mesurestds.h"
#include "data/reglagesscope.h"
#include "scope/famillesiglent.h"
#include "sim/scpi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

const QString IdentiteParDefaut = QStringLiteral("TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11");

// The match is exact and case-sensitive, so a measurement type must arrive in the mixed-case
// spelling used in Mesure, such as "PK2pk".
bool EstType(const QString& modele, const char* cherche) {
    return modele == QLatin1String(cherche);
}

// The setters call this before they write anything, so a refused value leaves the previous setting
// in place.
void Verifie(bool condition, const QString& texte) {
    if (!condition) throw Erreur(texte);
}

} // namespace

// The fixed seed makes the noise sequence the same from one run to the next. ReglagesParDefaut
// gives codage_ and typeMesure_ their first real values, as their declarations have none.
TScopeSimule::TScopeSimule() : identite_(IdentiteParDefaut), alea_(1) {
    ReglagesParDefaut();
}


// Depends on modele_ and dialecte_, which must already be right. The signal model, the noise, the
// probe factor, the headers flag, the identity and the real-time options are left as they are.
void TScopeSimule::ReglagesParDefaut() {
    etat_.clear();
    voies_[0] = Voie{};
    voies_[1] = Voie{};
    secondesDiv_ = 250e-6;
    // The record of the model's power-on state (the longest the TBS1052C
    // offers), as *RST and DEFault SETup give it back, over the model's
    // screen: 12 divisions on the DS1054Z, 14 on the SDS, 10 elsewhere.
    enregistrement_ = EnregistrementsOfferts(modele_).back();
    divisionsEcran_ = dialecte_ == Dialecte::Rigol     ? 12
                      : dialecte_ == Dialecte::Siglent ? DivisionsSiglent
                                                       : 10;
    // Puts time zero at the middle of the screen: sample 1250 of a 2500-point record.
    declenchement_ = enregistrement_ / 2;
    xy_ = false;
    source_ = 1;
    codage_ = QStringLiteral("ASCII");
    formatBinaire_ = QStringLiteral("RP");
    ordreOctets_ = QStringLiteral("MSB");
    debut_ = 1;
    // The bounds count from 1 and include both ends, so the default range is the whole record.
    fin_ = enregistrement_;
    sourceMesure_ = 1;
    typeMesure_ = QStringLiteral("FREQuency");
    sequenceUnique_ = false;
    enMarche_ = true;
    sourceDeclenchement_ = 1;
    niveauDeclenchement_ = 0.0;
}


// Returns the index of the first command in table order whose nodes match one by one, or -1. The
// channel number is written only on a match, stays 0 when no node supplies one, and is skipped
// when the caller passes null.
int TScopeSimule::TrouveCommande(const QStringList& noeuds, int* voie) const {
    const std::vector<Commande>& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
        const Commande& c = table[i];
        if (c.noeuds.size() != static_cast<size_t>(noeuds.size())) continue;
        int n = 0;
        bool ok = true;
        for (size_t k = 0; k < c.noeuds.size() && ok; ++k)
            ok = NoeudCorrespond(noeuds[static_cast<qsizetype>(k)], c.noeuds[k], &n);
        if (ok) {
            if (voie) *voie = n;
            return static_cast<int>(i);
        }
    }
    return -1;
}


// A command may reply under another header than the one it was asked by; an empty reponse means
// the same nodes serve for both.
QString TScopeSimule::Entete(const Commande& c, int voie) const {
    const std::vector<QString>& noeuds = c.reponse.empty() ? c.noeuds : c.reponse;
    QString entete;
    for (const QString& n : noeuds)
        entete += QLatin1Char(':') + NomNoeud(n, verbeux_, voie);
    return entete;
}


void TScopeSimule::DemarreAcquisition() {
    enMarche_ = true;
    // The acquisition: after the re-arm and the signal's settling, ten
    // divisions of the time base.
    const auto maintenant = std::chrono::steady_clock::now();
    // With no real-time pacing the end is already reached, so the next call of AcquisitionFinie
    // can complete the sequence at once, provided the trigger level is crossed.
    if (!tempsReel_.actif) {
        finAcquisition_ = maintenant;
        return;
    }
    // Re-arm and settling run side by side, so the later of the two counts, not their sum. With a
    // 20 ms re-arm, a settled signal and 250 us/div, the end falls 22.5 ms from now.
    const auto debut =
        std::max(maintenant + std::chrono::milliseconds(tempsReel_.rearmementMs), signalStable_);
    finAcquisition_ = debut + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(10 * secondesDiv_));
}


// Nothing runs in the background: the stop takes effect here, when the state is asked for, so this
// query changes enMarche_. With the level outside the signal the sequence stays running, and it
// can still complete on a later call once the level or the signal has changed.
bool TScopeSimule::AcquisitionFinie() {
    // A single sequence stops by itself once acquired: once its source
    // crosses the trigger level.
    if (sequenceUnique_ && enMarche_ && std::chrono::steady_clock::now() >= finAcquisition_ &&
        Declenchable())
        enMarche_ = false;
    return !enMarche_;
}


// Both candidates go through the series, so the result is a setting of the scope too. With a x10
// probe the floor is 0.02 V: 5 mV/div asked for becomes 20 mV/div.
double TScopeSimule::EchelleAdmise(double voltsDiv) const {
    return std::max(VoltsParDivisionProche(voltsDiv), VoltsParDivisionProche(0.002 * sonde_));
}


// The range depends on the sensitivity at the input, which is the channel's scale divided by the
// probe factor. The limit is multiplied back by that factor and divided by the scale to get
// divisions. A position beyond it is brought to the limit, not refused.
void TScopeSimule::FixePosition(int voie, double divisions) {
    Voie& v = VoieNo(voie);
    const double maxi = DecalageMaxiTDS(v.voltsDiv / sonde_) * sonde_ / v.voltsDiv;
    v.position = std::clamp(divisions, -maxi, maxi);
}


// Acquisition, Mesure and Extremes read the signal through here, so AC coupling acts on the curve,
// the measurements and the trigger alike. Tension and Autoreglage read the model directly.
double TScopeSimule::Affichee(int voie, double t) const {
    const double v = signal_.Valeur(voie, t);
    return VoieNo(voie).alternatif ? v - signal_.Continu(voie) : v;
}


// Scans 400 points of one generator period, without noise or clipping. A NaN sample fails both
// comparisons and is passed over; if every sample is NaN the result stays (+infinity, -infinity),
// which callers must allow for.
std::pair<double, double> TScopeSimule::Extremes(int voie) const {
    const double periode = 1.0 / signal_.generateur.frequence;
    double mini = std::numeric_limits<double>::infinity(), maxi = -mini;
    for (int k = 0; k < 400; ++k) {
        const double x = Affichee(voie, k * periode / 400);
        mini = std::min(mini, x);
        maxi = std::max(maxi, x);
    }
    return {mini, maxi};
}


// The comparisons are strict, so a flat signal, whose two extremes are equal, does not trigger at
// any level. The infinite extremes of a signal without values fail the test as well.
bool TScopeSimule::Declenchable() const {
    const auto [mini, maxi] = Extremes(sourceDeclenchement_);
    return niveauDeclenchement_ > mini && niveauDeclenchement_ < maxi;
}


void TScopeSimule::NiveauMoitie() {
    const auto [mini, maxi] = Extremes(sourceDeclenchement_);
    // Extremes of -1 V and 3 V give a level of 1 V. When the model yields no finite values the
    // former level is kept.
    if (std::isfinite(mini) && std::isfinite(maxi)) niveauDeclenchement_ = (mini + maxi) / 2;
}


void TScopeSimule::SetDecalageSortie(double volts) {
    if (!std::isfinite(volts)) throw Erreur(Ondaxis::tr("Niveau continu incorrect"));
    signal_.decalageSortie = volts;
}


void TScopeSimule::SetSonde(int facteur) {
    if (facteur != 1 && facteur != 10)
        throw Erreur(Ondaxis::tr("Sonde incorrecte : %1 (1 ou 10)").arg(facteur));
    sonde_ = facteur;
    // The scale is corrected first because the position's range is computed from it. Going to x10
    // raises a 2 mV/div channel to 20 mV/div; going back to x1 does not bring the old scale back.
    for (int v = 1; v <= 2; ++v) {
        VoieNo(v).voltsDiv = EchelleAdmise(VoieNo(v).voltsDiv);
        FixePosition(v, VoieNo(v).position);
    }
}


void TScopeSimule::SetCouplageAlternatif(int voie, bool ac) {
    VoieNo(voie).alternatif = ac;
}


bool TScopeSimule::CouplageAlternatif(int voie) const {
    return VoieNo(voie).alternatif;
}


void TScopeSimule::SetNiveauDeclenchement(double volts) {
    if (!std::isfinite(volts)) throw Erreur(Ondaxis::tr("Niveau de déclenchement incorrect"));
    niveauDeclenchement_ = volts;
}


// The TDS leaves the switch and takes the table after it. With no default label, a compiler can
// warn when a dialect is added to the enumeration but not here.
const std::vector<TScopeSimule::Commande>& TScopeSimule::Table() const {
    switch (dialecte_) {
    case Dialecte::TBS:
        return CommandesTBS();
    case Dialecte::Rigol:
        return CommandesRigol();
    case Dialecte::Siglent:
        return CommandesSiglent();
    case Dialecte::Keysight:
        return CommandesKeysight();
    case Dialecte::TDS:
        break;
    }
    return Commandes();
}


// These names feed the error message of SetModele, while its own table decides what is accepted,
// so the two lists must change together.
const QStringList& TScopeSimule::ModelesSimules() {
    static const QStringList modeles{QStringLiteral("TDS2012"), QStringLiteral("TBS1052C"),
                                     QStringLiteral("DS1054Z"), QStringLiteral("SDS1202X-E"),
                                     QStringLiteral("DSOX1102G")};
    return modeles;
}


void TScopeSimule::SetModele(const QString& modele) {
    // Identities as each maker's programming manual gives its *IDN? reply.
    struct Forme {
        const char* modele;
        Dialecte dialecte;
        const char* identite;
        bool entetes;
    };
    static const Forme formes[] = {
        {"TDS2012", Dialecte::TDS, "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11", true},
        {"TBS1052C", Dialecte::TBS, "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0", false},
        {"DS1054Z", Dialecte::Rigol, "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4",
         false},
        // The SDS starts with its headers on (CHDR SHORT), *IDN? included.
        {"SDS1202X-E", Dialecte::Siglent,
         "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,"
         "8.2.6.1.37R9",
         true},
        {"DSOX1102G", Dialecte::Keysight,
         "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,"
         "02.12.2021071625",
         false},
    };
    for (const Forme& f : formes) {
        // Surrounding spaces and case are ignored in the request, but modele_ receives the table's
        // spelling. An unknown name reaches the throw with nothing changed.
        if (modele.trimmed().compare(QLatin1String(f.modele), Qt::CaseInsensitive) != 0) continue;
        // The dialect and the model must be stored before ReglagesParDefaut runs, since it takes
        // the screen width from one and the record length from the other.
        dialecte_ = f.dialecte;
        modele_ = QLatin1String(f.modele);
        identite_ = QLatin1String(f.identite);
        etat_.clear();
        ReglagesParDefaut();
        // The defaults do not touch the headers flag, so each model's own starting state is
        // applied here. *RST alone would not restore it through ReglagesParDefaut.
        entetes_ = f.entetes;
        return;
    }
    throw Erreur(Ondaxis::tr("Modèle simulé inconnu : %1 (%2).")
                     .arg(modele.trimmed(), ModelesSimules().join(QStringLiteral(", "))));
}


// ---------------------------------------------------------------------------
// Curve and preamble

double TScopeSimule::XIncr() const {
    // Seconds between two samples: 250 us/div over 10 divisions and 2500 points gives 1 us; over
    // 12 divisions and 1200 points, 2.5 us.
    return secondesDiv_ * divisionsEcran_ / enregistrement_;
}


// Converts the 1-based bounds to 0-based ones, both included. They may come in either order and
// are held within the record, so at least one point is sent. With 2500 points, 2401 and 3000 give
// 2400 to 2499, which is 100 points.
std::pair<int, int> TScopeSimule::PlageEnvoyee() const {
    const int premier = std::clamp(std::min(debut_, fin_), 1, enregistrement_) - 1;
    const int dernier = std::clamp(std::max(debut_, fin_), 1, enregistrement_) - 1;
    return {premier, dernier};
}


// The last length listed is the one a model starts with, because ReglagesParDefaut takes back().
// The list must therefore never be empty, and a new length goes before the default one.
std::vector<int> TScopeSimule::EnregistrementsOfferts(const QString& modele) {
    const auto est = [&modele](const char* m) {
        return modele.compare(QLatin1String(m), Qt::CaseInsensitive) == 0;
    };
    // The TBS1000C datasheet, Record length: "20k, 2k and 1k samples per
    // record".
    if (est("TBS1052C")) return {1000, 2000, 20000};
    // A NORMal read of the DS1000Z: the screen's 1200 points (programming
    // guide, :WAVeform:STARt).
    if (est("DS1054Z")) return {1200};
    // The SDS1000X-E's shortest memory depth with both channels of a pair
    // on (7k; 14k with one): the record fills the screen's 14 divisions,
    // the sample rate following the time base.
    if (est("SDS1202X-E")) return {7000};
    return {NbrePoints};
}


// Only a length from the model's list is accepted. A trigger at 10000 of 20000 points moves to 500
// of 1000. The bounds debut_ and fin_ are not rewritten; PlageEnvoyee fits them to the new length
// at each read.
void TScopeSimule::SetEnregistrement(int points) {
    const std::vector<int> offerts = EnregistrementsOfferts(modele_);
    if (std::find(offerts.begin(), offerts.end(), points) == offerts.end()) {
        QStringList textes;
        for (const int n : offerts)
            textes << QString::number(n);
        throw Erreur(Ondaxis::tr("Longueur d'enregistrement invalide pour le %1 : %2 (%3).")
                         .arg(modele_)
                         .arg(points)
                         .arg(textes.join(QStringLiteral(", "))));
    }
    // The trigger keeps its time: its index scales with the record.
    declenchement_ = static_cast<int>(static_cast<long long>(declenchement_) * points /
                                      enregistrement_);
    // Stored last, as the scaling just above divides by the former length.
    enregistrement_ = points;
}


double TScopeSimule::YMult(int voie) const {
    // Volts per digitizer level: 1 V/div gives 0.04 V.
    return VoieNo(voie).voltsDiv / NiveauxParDivision;
}


double TScopeSimule::YOff(int voie) const {
    // The level at which 0 V sits: a trace moved up 2 divisions has its zero at level 50. A level
    // n therefore stands for (n - YOff) * YMult volts.
    return VoieNo(voie).position * NiveauxParDivision;
}


double TScopeSimule::DecalageBalayage() const {
    // Zero unless real time is on, the scope runs freely and the time base is 0.1 s/div or slower.
    // Otherwise the seconds since the object was built are added to the sample times, so
    // successive reads show the signal moving on.
    if (!tempsReel_.actif || sequenceUnique_ || secondesDiv_ < 0.1) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origine_).count();
}


// Moves the settling deadline, which DemarreAcquisition reads when it starts. An acquisition
// already under way keeps the end computed for it.
void TScopeSimule::SignalChange() {
    if (tempsReel_.actif)
        signalStable_ = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(tempsReel_.stabilisationMs);
}


// Samples before the trigger have negative times: with the trigger at 1250 and 1 us a sample,
// sample 0 lies at -1.25 ms.
double TScopeSimule::TempsEchantillon(int i) const {
    return (i - declenchement_) * XIncr();
}


double TScopeSimule::Tension(int voie, double t) const {
    // Called only for its check: it throws on a channel other than 1 or 2 before the model is
    // read.
    VoieNo(voie);
    return signal_.Valeur(voie, t);
}


// Takes the whole record whatever part will be sent. With noise on, each call moves the generator
// alea_ forward, so two reads of the same settings differ; this is why the method is not const.
std::vector<int> TScopeSimule::Acquisition(int voie) {
    const double ymult = YMult(voie);
    const double yoff = YOff(voie);
    // The distribution requires a positive deviation, so 1.0 fills in when there is no noise; it
    // is then never drawn from.
    std::normal_distribution<double> bruit(0.0, bruit_ > 0 ? bruit_ : 1.0);
    std::vector<int> niveaux(static_cast<size_t>(enregistrement_));
    // Read once before the loop so that all samples share one shift; reading the clock for each
    // sample would distort the time axis.
    const double decalage = DecalageBalayage();
    for (int i = 0; i < enregistrement_; ++i) {
        double v = Affichee(voie, TempsEchantillon(i) + decalage);
        if (bruit_ > 0) v += bruit(alea_);
        // At 1 V/div, 1 V gives level 25 with the trace centred and 75 with it 2 divisions up.
        double n = std::round(v / ymult + yoff);
        // Extreme generator or circuit settings (a cut-off of 1E-320 Hz) can
        // leave the model without a value: the digitizer still gives a level.
        if (std::isnan(n)) n = 0.0;
        // Limited while still a double, since converting an out-of-range or infinite double to int
        // is undefined. Signals off the scale thus flatten at -128 or 127, as on a saturated
        // converter.
        niveaux[static_cast<size_t>(i)] = static_cast<int>(std::clamp(n, -128.0, 127.0));
    }
    return niveaux;
}


// Makes a fresh acquisition, then cuts it to the range asked for. The same range gives the point
// count in Preambule, so the two replies agree as long as the settings do not change between them.
QString TScopeSimule::Courbe(int voie) {
    const std::vector<int> niveaux = Acquisition(voie);
    const auto [premier, dernier] = PlageEnvoyee();
    if (codage_ == QLatin1String("ASCII")) {
        // Levels of at most four characters ("-128") and their commas,
        // written in place.
        QString texte((dernier - premier + 1) * 5, Qt::Uninitialized);
        char16_t* debut = reinterpret_cast<char16_t*>(texte.data());
        char16_t* o = debut;
        for (int i = premier; i <= dernier; ++i) {
            if (i > premier) *o++ = u',';
            int n = niveaux[static_cast<size_t>(i)];
            if (n < 0) {
                *o++ = u'-';
                n = -n;
            }
            char16_t chiffres[12];
            int k = 0;
            // Digits come out lowest first and are copied in reverse below. The test at the end of
            // the loop lets a level of 0 still write one digit.
            do {
                chiffres[k++] = static_cast<char16_t>(u'0' + n % 10);
                n /= 10;
            } while (n > 0);
            while (k > 0)
                *o++ = chiffres[--k];
        }
        // The buffer was sized for the longest case and not initialised, so the unwritten tail
        // must be cut off.
        texte.truncate(o - debut);
        return texte;
    }
    // Binary encodings: an IEEE 488.2 definite-length block of one byte a
    // point, each byte carried as one Latin-1 character.
    const QString nombre = QString::number(dernier - premier + 1);
    // The digit after # tells how many digits the count has: 2500 points give "#42500" before the
    // data.
    QString bloc = QLatin1Char('#') + QString::number(nombre.size()) + nombre;
    for (int i = premier; i <= dernier; ++i) {
        const int n = niveaux[static_cast<size_t>(i)];
        // RP shifts the levels to 0..255, so -128 becomes 0 and 0 becomes 128. Otherwise the byte
        // is the two's complement, where -1 becomes 255.
        const int octet = formatBinaire_ == QLatin1String("RP") ? n + 128 : (n & 0xFF);
        bloc += QChar(static_cast<char16_t>(octet));
    }
    return bloc;
}


QString TScopeSimule::Description(int voie) const {
    return QStringLiteral("\"Ch%1, DC coupling, %2 V/div, %3 s/div, %4 points, Sample mode\"")
        .arg(voie)
        .arg(Nr3(VoieNo(voie).voltsDiv), Nr3(secondesDiv_))
        .arg(enregistrement_);
}


// The full form puts the format fields first and the channel's after them; the short form has the
// channel's fields, then the point count. The order matters: with headers off a reader has only
// the position to tell the fields apart.
QString TScopeSimule::Preambule(int voie, bool complet) const {
    const auto [premier, dernier] = PlageEnvoyee();
    const int nombre = dernier - premier + 1;
    const bool ascii = codage_ == QLatin1String("ASCII");
    struct Item {
        const char* modele;
        QString valeur;
    };
    std::vector<Item> items;
    if (complet) {
        items = {{"BYT_Nr", QStringLiteral("1")},
                 {"BIT_Nr", QStringLiteral("8")},
                 {"ENCdg", ascii ? QStringLiteral("ASC") : QStringLiteral("BIN")},
                 {"BN_Fmt", formatBinaire_},
                 {"BYT_Or", ordreOctets_},
                 {"NR_Pt", QString::number(nombre)}};
    }
    // XZEro is the time of the first point sent, not of the record's start, so a partial transfer
    // keeps its place on the time axis. From point 0 with the trigger at 1250 and 1 us a sample it
    // is -1.25 ms.
    const std::vector<Item> voieItems = {
        {"WFId", Description(voie)},
        {"PT_Fmt", QStringLiteral("Y")},
        {"XINcr", Nr3(XIncr())},
        {"PT_Off", QStringLiteral("0")},
        {"XZEro", Nr3((premier - declenchement_) * XIncr())},
        {"XUNit", QStringLiteral("\"s\"")},
        {"YMUlt", Nr3(YMult(voie))},
        {"YZEro", Nr3(0.0)},
        {"YOFf", Nr3(YOff(voie))},
        {"YUNit", QStringLiteral("\"Volts\"")},
    };
    items.insert(items.end(), voieItems.begin(), voieItems.end());
    if (!complet) items.push_back({"NR_Pt", QString::number(nombre)});

    QStringList textes;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!entetes_) {
            textes << items[i].valeur;
            continue;
        }
        QString entete = NomNoeud(QLatin1String(items[i].modele), verbeux_, 0);
        // Only the first field carries the full path; the ones after a semicolon continue at the
        // same level of the command tree and give their own name alone.
        if (i == 0) {
            QString prefixe = QLatin1Char(':') + NomNoeud(QStringLiteral("WFMPre"), verbeux_, 0);
            if (!complet)
                prefixe += QLatin1Char(':') + NomNoeud(QStringLiteral("CH<n>"), verbeux_, voie);
            entete = prefixe + QLatin1Char(':') + entete;
        }
        textes << entete + QLatin1Char(' ') + items[i].valeur;
    }
    return textes.join(QLatin1Char(';'));
}


// ---------------------------------------------------------------------------
// Measurements

double TScopeSimule::Mesure(int voie, const QString& type) const {
    // A hidden channel yields the "no value" number, not an exception, so callers must compare
    // with PasDeMesure. A channel other than 1 or 2 does throw.
    if (!VoieNo(voie).affichee) return PasDeMesure;
    const double ymult = YMult(voie);
    const double yoff = YOff(voie);
    // The volts at the two ends of the converter: -5.12 V and 5.08 V at 1 V/div with the trace
    // centred. Signals are held between them, so a trace off the screen is measured as clipped.
    const double bas = (-128.0 - yoff) * ymult;
    const double haut = (127.0 - yoff) * ymult;
    auto signal = [&](double t) { return std::clamp(Affichee(voie, t), bas, haut); };

    // Over the screen: the record's samples; on the TBS, NbrePoints across
    // the same screen whatever record it acquires, so that its values do
    // not move with the record length and stay the TDS's.
    const int n = dialecte_ == Dialecte::TBS ? NbrePoints : enregistrement_;
    const double pas = secondesDiv_ * divisionsEcran_ / n;
    // The trigger index carried over to the n points used here, kept as a fraction: 10000 of 20000
    // becomes 1250 of 2500.
    const double centre = static_cast<double>(declenchement_) * n / enregistrement_;
    double somme = 0.0;
    double somme2 = 0.0;
    double mini = std::numeric_limits<double>::infinity();
    double maxi = -mini;
    for (int i = 0; i < n; ++i) {
        const double x = signal((i - centre) * pas);
        somme += x;
        somme2 += x * x;
        mini = std::min(mini, x);
        maxi = std::max(maxi, x);
    }
    // These five use the whole screen and need no complete cycle, so they return before the period
    // checks.
    if (EstType(type, "MEAN")) return somme / n;
    if (EstType(type, "RMS")) return std::sqrt(somme2 / n);
    if (EstType(type, "MINImum")) return mini;
    if (EstType(type, "MAXImum")) return maxi;
    if (EstType(type, "PK2pk")) return maxi - mini;

    // Over one period: the scope needs a signal and a whole cycle in the record.
    const double f = signal_.generateur.frequence;
    const double T = 1.0 / f;
    const double xinc = pas;
    // Requires a swing of two levels, 0.08 V at 1 V/div, and one cycle across the screen: at 250
    // us/div over 10 divisions, at least 400 Hz.
    if (maxi - mini < 2.0 * ymult || f * n * xinc < 1.0) return PasDeMesure;
    constexpr long M = 8192; // points of the fine grid over one period
    std::vector<double> p(M);
    double sommeP = 0.0;
    double somme2P = 0.0;
    for (long k = 0; k < M; ++k) {
        // The grid covers one period from t = 0 and leaves out its end point, which equals the
        // first, so that sums over M points weight each phase once.
        p[static_cast<size_t>(k)] = signal(static_cast<double>(k) * T / M);
        sommeP += p[static_cast<size_t>(k)];
        somme2P += p[static_cast<size_t>(k)] * p[static_cast<size_t>(k)];
    }
    if (EstType(type, "CMEan")) return sommeP / M;
    if (EstType(type, "CRMs")) return std::sqrt(somme2P / M);

    // Timing: at least two samples a period.
    if (f * xinc > 0.5) return PasDeMesure;
    if (EstType(type, "FREQuency")) return f;
    if (EstType(type, "PERIod")) return T;

    const auto [itBas, itHaut] = std::minmax_element(p.begin(), p.end());
    const double lo = *itBas;
    const double hi = *itHaut;
    const double n10 = lo + 0.1 * (hi - lo);
    const double n50 = lo + 0.5 * (hi - lo);
    const double n90 = lo + 0.9 * (hi - lo);
    // Treats the period as a ring, so an edge may straddle its start. In C++ the remainder of a
    // negative number is negative, hence the added M: at(-1) reads point 8191.
    auto at = [&](long k) { return p[static_cast<size_t>(((k % M) + M) % M)]; };
    // Time of the crossing of level n between grid points k and k + 1.
    auto croise = [&](long k, double n) {
        // Interpolates linearly, for a step whose two ends lie on either side of n, so that b - a
        // is not zero. The index k is used unwrapped in the time, which keeps differences right
        // when an edge crosses the start of the period.
        const double a = at(k);
        const double b = at(k + 1);
        return (static_cast<double>(k) + (n - a) / (b - a)) * T / M;
    };
    long montant = -1;
    long descendant = -1;
    for (long k = 0; k < M; ++k) {
        // One side is strict and the other is not, so a point exactly at mid-level counts for one
        // step only. The last step compares point M - 1 with point 0.
        if (montant < 0 && at(k) < n50 && at(k + 1) >= n50) montant = k;
        if (descendant < 0 && at(k) >= n50 && at(k + 1) < n50) descendant = k;
    }
    if (montant < 0 || descendant < 0) return PasDeMesure;

    if (EstType(type, "RISe")) {
        // From the mid-level crossing, walks back to the step that crosses 10 % and forward to the
        // one that crosses 90 %. The bounds of M steps stop both walks after one period.
        long j = montant;
        while (at(j) >= n10 && j > montant - M)
            --j;
        long m = montant;
        while (at(m + 1) < n90 && m < montant + M)
            ++m;
        const double duree = croise(m, n90) - croise(j, n10);
        // An edge faster than one sample cannot be timed. At 1 kHz a jump within one grid step
        // measures about 0.1 us, below a 1 us interval, and gives no value.
        return duree < xinc ? PasDeMesure : duree;
    }
    if (EstType(type, "FALL")) {
        // The mirror of the rise: back to the 90 % crossing, then forward to the 10 % one.
        long j = descendant;
        while (at(j) < n90 && j > descendant - M)
            --j;
        long m = descendant;
        while (at(m + 1) > n10 && m < descendant + M)
            ++m;
        const double duree = croise(m, n10) - croise(j, n90);
        return duree < xinc ? PasDeMesure : duree;
    }
    // The first fall after the rise.
    long m = montant + 1;
    // The index may run past M when the high part spans the end of the period; the width still
    // comes out positive because croise does not wrap it.
    while (!(at(m) >= n50 && at(m + 1) < n50) && m < montant + M)
        ++m;
    const double positive = croise(m, n50) - croise(montant, n50);
    if (EstType(type, "PWIdth")) return positive;
    // The two widths share one period, so a 0.25 ms pulse at 1 kHz leaves 0.75 ms.
    if (EstType(type, "NWIdth")) return T - positive;
    return PasDeMesure;
}


// ---------------------------------------------------------------------------
// Settings

TScopeSimule::Voie& TScopeSimule::VoieNo(int voie) {
    Verifie(voie == 1 || voie == 2,
            Ondaxis::tr("Voie %1 inexistante : 1 ou 2 attendu").arg(voie));
    return voies_[voie - 1];
}


const TScopeSimule::Voie& TScopeSimule::VoieNo(int voie) const {
    Verifie(voie == 1 || voie == 2,
            Ondaxis::tr("Voie %1 inexistante : 1 ou 2 attendu").arg(voie));
    return voies_[voie - 1];
}


void TScopeSimule::SetForme(TFormeOnde forme) {
    Verifie(forme == foSinus || forme == foCarre || forme == foTriangle,
            Ondaxis::tr("Forme d'onde inconnue"));
    signal_.generateur.forme = forme;
}

TFormeOnde TScopeSimule::Forme() const {
    return signal_.generateur.forme;
}


void TScopeSimule::SetFrequence(double hz) {
    // Zero must be refused: Extremes, Mesure and Autoreglage divide by the frequency to get the
    // period.
    Verifie(std::isfinite(hz) && hz > 0 && hz <= 1e9,
            Ondaxis::tr("Fréquence du générateur invalide : entre 0 et 1 GHz"));
    signal_.generateur.frequence = hz;
    SignalChange();
}

double TScopeSimule::Frequence() const {
    return signal_.generateur.frequence;
}


void TScopeSimule::SetAmplitude(double voltsCrete) {
    Verifie(std::isfinite(voltsCrete) && voltsCrete >= 0 && voltsCrete <= 1000,
            Ondaxis::tr("Amplitude du générateur invalide : entre 0 et 1000 V"));
    signal_.generateur.amplitude = voltsCrete;
    SignalChange();
}

double TScopeSimule::Amplitude() const {
    return signal_.generateur.amplitude;
}


void TScopeSimule::SetDecalage(double volts) {
    Verifie(std::isfinite(volts) && std::fabs(volts) <= 1000,
            Ondaxis::tr("Décalage du générateur invalide : entre -1000 et 1000 V"));
    signal_.generateur.decalage = volts;
    SignalChange();
}

double TScopeSimule::Decalage() const {
    return signal_.generateur.decalage;
}


void TScopeSimule::SetCircuit(TCircuit circuit) {
    Verifie(circuit == crPasseBas || circuit == crPasseHaut || circuit == crDirect ||
                circuit == crPasseBande || circuit == crEchelleRC,
            Ondaxis::tr("Circuit inconnu"));
    signal_.circuit = circuit;
}

TCircuit TScopeSimule::Circuit() const {
    return signal_.circuit;
}


void TScopeSimule::SetCoupure(double hz) {
    Verifie(std::isfinite(hz) && hz > 0 && hz <= 1e9,
            Ondaxis::tr("Fréquence de coupure invalide : entre 0 et 1 GHz"));
    signal_.coupure = hz;
}

double TScopeSimule::Coupure() const {
    return signal_.coupure;
}


void TScopeSimule::SetQualite(double q) {
    Verifie(std::isfinite(q) && q >= 0.01 && q <= 1000,
            Ondaxis::tr("Facteur de qualité invalide : entre 0,01 et 1000"));
    signal_.qualite = q;
}

double TScopeSimule::Qualite() const {
    return signal_.qualite;
}


std::complex<double> TScopeSimule::Transmittance(double hz) const {
    return signal_.Transmittance(hz);
}


void TScopeSimule::SetBruit(double ecartType, std::uint32_t graine) {
    Verifie(std::isfinite(ecartType) && ecartType >= 0,
            Ondaxis::tr("Bruit invalide : écart type positif ou nul attendu"));
    bruit_ = ecartType;
    // Reseeds even when the deviation is unchanged, so calling this again with the same seed
    // replays the same noise.
    alea_.seed(graine);
}

double TScopeSimule::Bruit() const {
    return bruit_;
}


void TScopeSimule::SetVoieAffichee(int voie, bool affichee) {
    VoieNo(voie).affichee = affichee;
}

bool TScopeSimule::VoieAffichee(int voie) const {
    return VoieNo(voie).affichee;
}


void TScopeSimule::SetVoltsParDivision(int voie, double volts) {
    Verifie(std::isfinite(volts) && volts > 0,
            Ondaxis::tr("Sensibilité invalide : nombre de volts par division positif attendu"));
    VoieNo(voie).voltsDiv = EchelleAdmise(volts);
}

double TScopeSimule::VoltsParDivision(int voie) const {
    return VoieNo(voie).voltsDiv;
}


void TScopeSimule::SetPositionVerticale(int voie, double divisions) {
    Verifie(std::isfinite(divisions), Ondaxis::tr("Position verticale invalide"));
    FixePosition(voie, divisions);
}

double TScopeSimule::PositionVerticale(int voie) const {
    return VoieNo(voie).position;
}


void TScopeSimule::SetSecondesParDivision(double secondes) {
    Verifie(std::isfinite(secondes) && secondes > 0,
            Ondaxis::tr("Base de temps invalide : durée par division positive attendue"));
    // The trigger keeps its sample index, hence its place on the screen, while the times of the
    // samples around it stretch or shrink.
    secondesDiv_ = SecondesParDivisionProche(secondes);
}

double TScopeSimule::SecondesParDivision() const {
    return secondesDiv_;
}


void TScopeSimule::SetPointDeclenchement(int point) {
    // The upper bound follows the current record, so choose the length before a point that only
    // the longer record holds.
    Verifie(point >= 0 && point < enregistrement_,
            Ondaxis::tr("Point de déclenchement invalide : entre 0 et %1")
                .arg(enregistrement_ - 1));
    declenchement_ = point;
}

int TScopeSimule::PointDeclenchement() const {
    return declenchement_;
}


void TScopeSimule::Autoreglage() {
    const double f = signal_.generateur.frequence;
    // Smallest time base that shows at least 2.5 periods on the 10 divisions.
    double choix = 50.0;
    // Relies on the series being in ascending order, so the first match is the smallest. At 2 kHz,
    // 100 us/div shows 2 periods and is passed over; 250 us/div shows 5. Below 0.005 Hz none fits
    // and 50 s/div stays.
    for (const double s : SerieSecondesParDivision())
        if (f * 10.0 * s >= 2.5) {
            choix = s;
            break;
        }
    secondesDiv_ = choix;
    for (int voie = 1; voie <= 2; ++voie) {
        // The peak is the largest absolute value over a period, DC level included. A peak of 3 V
        // needs 0.75 V/div and gets 1 V/div; above 200 V the 50 V/div start value remains.
        double crete = 0.0;
        for (int k = 0; k < 1000; ++k)
            crete = std::max(crete, std::fabs(signal_.Valeur(voie, k / (1000.0 * f))));
        Voie& v = VoieNo(voie);
        v.position = 0.0;
        // A channel without signal has its position reset but keeps its scale, as no setting would
        // suit it better than another.
        if (crete <= 0.0) continue;
        double volts = 50.0;
        for (const double d : SerieVoltsParDivision())
            if (crete <= 4.0 * d) {
                volts = d;
                break;
            }
        v.voltsDiv = volts;
    }
}


void TScopeSimule::SetIdentite(const QString& identite) {
    // Lasts until the next SetModele, which puts that model's identity back; ReglagesParDefaut
    // leaves it alone.
    identite_ = identite;
}

QString TScopeSimule::Identite() const {
    return identite_;
}

void TScopeSimule::SetEntetes(bool avec) {
    entetes_ = avec;
}

bool TScopeSimule::Entetes() const {
    return entetes_;
}

void TScopeSimule::SetAffichageXY(bool xy) {
    xy_ = xy;
}

bool TScopeSimule::AffichageXY() const {
    return xy_;
}
