#include "generator/generateur.h"

#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "transport/transport.h"
#include "transport/tvc.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace {

const QString SectionGenerateur = QStringLiteral("Generateur");
const QString PrefixeFamille = QStringLiteral("Generateur.");

// What a serial resource opens at when its family has no baud rate: the
// usual default of serial instruments (and of VISA).
constexpr int VitesseParDefaut = 9600;
// The most errors read away from the queue before the set-up.
constexpr int ErreursAnciennesMaxi = 32;

// Ten significant digits with a point: a generator's frequency resolution,
// never through the C library's locale.
QString Nombre(double x) {
    return FormatGeneral(x, 10, QLatin1Char('.'));
}

// `x` with `decimales` decimals and no exponent, with a point.
QString NombreFixe(double x, int decimales) {
    char tampon[400];
    const auto r =
        std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::fixed, decimales);
    if (r.ec != std::errc()) return Nombre(x);
    return QString::fromLatin1(tampon, r.ptr - tampon);
}

QString ErreurDe(const std::exception& e) {
    if (const auto* erreur = dynamic_cast<const Erreur*>(&e)) return erreur->texte();
    return QString::fromLocal8Bit(e.what());
}

// Runs `etape` on the link; its failure becomes Erreur(`message(reason)`),
// a file error (the debug log's) passing on as it is.
template <class F, class M> auto SurLaLiaison(F&& etape, M&& message) -> decltype(etape()) {
    try {
        return etape();
    } catch (const EFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw Erreur(message(ErreurDe(e)));
    }
}

// A reply as it is quoted after "il a répondu".
QString Cite(const QString& texte) {
    return texte.isEmpty() ? Ondaxis::tr("par une ligne vide")
                           : QStringLiteral("« %1 »").arg(texte);
}

// The reply that was expected, as quoted after the one received.
QString AuLieuDe(const QString& attendu) {
    return attendu.isEmpty() ? Ondaxis::tr("au lieu d'une ligne vide")
                             : Ondaxis::tr("au lieu de « %1 »").arg(attendu);
}

// A value of the settings that may be written between double quotes, so
// that an empty line (""), or blanks, can be given.
QString SansGuillemets(const QString& valeur) {
    const QString t = valeur.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}

bool ContientFrequence(const QString& modele) {
    static const QRegularExpression frequence(
        QStringLiteral("\\{\\s*(f|uhz|hz|chz)\\s*(:[^}]*)?\\}"),
        QRegularExpression::CaseInsensitiveOption);
    return frequence.match(modele).hasMatch();
}

void VerifieFamille(const TFamilleGenerateur& f) {
    if (!ContientFrequence(f.frequence))
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la commande Frequence doit "
                                 "contenir la fréquence ({f}, {uhz}, {hz} ou {chz}).")
                         .arg(f.nom));
    if (!f.autreFrequence.trimmed().isEmpty() && !ContientFrequence(f.autreFrequence))
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la commande AutreFrequence "
                                 "doit contenir la fréquence ({f}, {uhz}, {hz} ou {chz}).")
                         .arg(f.nom));
    if (f.bitsArret != 1 && f.bitsArret != 2)
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la clé BitsArret vaut 1 "
                                 "ou 2.")
                         .arg(f.nom));
    if (!(std::isfinite(f.echelleRelecture) && f.echelleRelecture > 0))
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la clé EchelleRelecture "
                                 "doit donner un nombre positif, par exemple 100 pour des "
                                 "centièmes de hertz.")
                         .arg(f.nom));
    if (!f.motifIdentite.isEmpty() && !QRegularExpression(f.motifIdentite).isValid())
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la clé MotifIdentite "
                                 "n'est pas une expression régulière valable : « %2 ».")
                         .arg(f.nom, f.motifIdentite));
    if (f.vitesse < 0)
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la clé Vitesse doit donner "
                                 "un nombre entier de bauds, par exemple 115200.")
                         .arg(f.nom));
    if (f.finLigne.compare(QLatin1String("LF"), Qt::CaseInsensitive) != 0 &&
        f.finLigne.compare(QLatin1String("CRLF"), Qt::CaseInsensitive) != 0)
        throw Erreur(Ondaxis::tr("Famille de générateur « %1 » : la clé FinLigne vaut LF ou "
                                 "CRLF, et non « %2 ».")
                         .arg(f.nom, f.finLigne));
    // Every template is expanded once with values, so that an unknown
    // placeholder shows before anything is sent.
    for (const QString* modele : {&f.charge, &f.forme, &f.unite, &f.amplitude, &f.decalage,
                                  &f.sortie, &f.frequence, &f.autreFrequence})
        CommandeGenerateur(*modele, 1.0, 1.0);
}

// The model field of an identity: the second comma-separated field of an
// IEEE 488.2 identity, the whole reply otherwise.
QString ModeleIdentite(const QString& identite) {
    const QStringList champs = identite.split(QLatin1Char(','));
    return (champs.size() >= 2 ? champs[1] : identite).trimmed().toUpper();
}

// The first family of `familles` whose identity `identite` is.
const TFamilleGenerateur* FamilleDesMots(const std::vector<const TFamilleGenerateur*>& familles,
                                         const QString& identite) {
    for (const TFamilleGenerateur* f : familles)
        if (IdentiteDeFamille(*f, identite)) return f;
    return nullptr;
}

} // namespace

std::optional<long> CodeErreurGenerateur(const QString& reponse) {
    QString tete = reponse.trimmed();
    const qsizetype virgule = tete.indexOf(QLatin1Char(','));
    if (virgule >= 0) tete = tete.left(virgule).trimmed();
    if (tete.startsWith(QLatin1Char('+'))) tete.remove(0, 1);
    const QByteArray octets = tete.toLatin1();
    long code = 0;
    const auto r = std::from_chars(octets.constData(), octets.constData() + octets.size(), code);
    if (octets.isEmpty() || r.ec != std::errc() || r.ptr != octets.constData() + octets.size())
        return std::nullopt;
    return code;
}

bool IdentiteDeFamille(const TFamilleGenerateur& f, const QString& reponse) {
    if (!f.motifIdentite.isEmpty()) {
        const QRegularExpression motif(QRegularExpression::anchoredPattern(f.motifIdentite),
                                       QRegularExpression::CaseInsensitiveOption);
        return motif.isValid() && motif.match(reponse.trimmed()).hasMatch();
    }
    for (const QString& mot : f.identites)
        if (!mot.isEmpty() && reponse.contains(mot, Qt::CaseInsensitive)) return true;
    return false;
}

std::optional<double> FrequenceRelue(const TFamilleGenerateur& f, const QString& reponse) {
    QString texte = reponse.trimmed();
    const QString requete = f.relecture.trimmed();
    if (!requete.isEmpty() && texte.startsWith(requete, Qt::CaseInsensitive))
        texte = texte.mid(requete.size()).trimmed();
    // Digits, at most one point, nothing else: what the generators send.
    static const QRegularExpression nombre(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    if (texte.size() > 64 || !nombre.match(texte).hasMatch()) return std::nullopt;
    const QByteArray octets = texte.toLatin1();
    double x = 0;
    const auto r = std::from_chars(octets.constData(), octets.constData() + octets.size(), x);
    if (r.ec != std::errc() || r.ptr != octets.constData() + octets.size()) return std::nullopt;
    const double hz = x / f.echelleRelecture;
    if (!(std::isfinite(hz) && hz >= 0)) return std::nullopt;
    return hz;
}

bool FrequenceConforme(double envoyee, double relue) {
    const double tolerance = std::max(envoyee / 1000, 0.5);
    return std::fabs(relue - envoyee) <= tolerance;
}

namespace {

QString NomsDe(const std::vector<TFamilleGenerateur>& familles) {
    QStringList noms;
    for (const TFamilleGenerateur& f : familles)
        noms << f.nom;
    return noms.join(QStringLiteral(", "));
}

// The resource as named in a message: its descriptor, or "choisie" when
// the caller has none to give.
QString NomRessource(const QString& ressource) {
    return ressource.isEmpty() ? Ondaxis::tr("choisie") : ressource;
}

Erreur ErreurOscilloscope(const QString& ressource, const QString& identite,
                          const QString& familles) {
    return Erreur(Ondaxis::tr("La ressource %1 est un oscilloscope (« %2 »), pas un "
                              "générateur : choisissez la ressource du générateur. Familles de "
                              "générateurs servies : %3.")
                      .arg(NomRessource(ressource), identite, familles));
}

Erreur ErreurInconnu(const QString& ressource, const QString& identite, const QString& requete,
                     const QString& familles) {
    return Erreur(Ondaxis::tr("Générateur inconnu : la ressource %1 a répondu %2 à %3, qui "
                              "n'est l'identité d'aucune des familles de générateurs servies "
                              "(%4). Pour l'employer quand même, imposez sa famille dans les "
                              "réglages : [Generateur] Famille=<nom>.")
                      .arg(NomRessource(ressource), Cite(identite), requete, familles));
}

// The SCPI generators' set-up of output 1 for a sine: high-impedance
// load, sine, amplitude in volts peak-to-peak, no offset, output on, the
// frequency, *OPC? and the error queue; each command after `prefixe`.
TFamilleGenerateur FamilleScpi(const QString& nom, const QStringList& identites,
                               const QString& prefixe) {
    TFamilleGenerateur f;
    f.nom = nom;
    f.identites = identites;
    f.charge = prefixe + QStringLiteral("OUTP1:LOAD INF");
    f.forme = prefixe + QStringLiteral("SOUR1:FUNC SIN");
    f.unite = prefixe + QStringLiteral("SOUR1:VOLT:UNIT VPP");
    f.amplitude = prefixe + QStringLiteral("SOUR1:VOLT {vpp}");
    f.decalage = prefixe + QStringLiteral("SOUR1:VOLT:OFFS 0");
    f.sortie = prefixe + QStringLiteral("OUTP1 ON");
    f.frequence = prefixe + QStringLiteral("SOUR1:FREQ {f}");
    f.confirmation = QStringLiteral("*OPC?");
    f.erreurs = prefixe + QStringLiteral("SYST:ERR?");
    return f;
}

} // namespace

std::vector<TFamilleGenerateur> FamillesGenerateurIntegrees() {
    std::vector<TFamilleGenerateur> familles;

    // Keysight 33500B Series Trueform Waveform Generators, Operating and
    // Service Guide, "SCPI Programming Reference": OUTPut[1|2]:LOAD
    // {<ohms>|INFinity}, [SOURce[1|2]:]FUNCtion, [SOURce[1|2]:]VOLTage:UNIT
    // {VPP|VRMS|DBM}, [SOURce[1|2]:]VOLTage, [SOURce[1|2]:]VOLTage:OFFSet,
    // OUTPut[1|2] {ON|OFF}, [SOURce[1|2]:]FREQuency, *OPC? (returns 1),
    // SYSTem:ERRor? (+0,"No error" when the queue is empty).
    familles.push_back(FamilleScpi(QStringLiteral("SCPI"),
                                   {QStringLiteral("KEYSIGHT"), QStringLiteral("AGILENT"),
                                    QStringLiteral("ONDAXIS")},
                                   QString()));

    // Siglent SDG Series Programming Guide: "OUTPut" (C1:OUTP LOAD,HZ for a
    // high-impedance load, C1:OUTP ON), "BaSic_WaVe" (C1:BSWV WVTP,SINE,
    // FRQ, AMP in Vpp, OFST) and the common command *OPC?. The guide gives
    // no error queue query.
    TFamilleGenerateur bswv;
    bswv.nom = QStringLiteral("BSWV");
    bswv.identites = {QStringLiteral("SIGLENT"), QStringLiteral("SDG"),
                      QStringLiteral("WAVESTATION")};
    bswv.charge = QStringLiteral("C1:OUTP LOAD,HZ");
    bswv.forme = QStringLiteral("C1:BSWV WVTP,SINE");
    bswv.amplitude = QStringLiteral("C1:BSWV AMP,{vpp}");
    bswv.decalage = QStringLiteral("C1:BSWV OFST,0");
    bswv.sortie = QStringLiteral("C1:OUTP ON");
    bswv.frequence = QStringLiteral("C1:BSWV FRQ,{f}");
    bswv.confirmation = QStringLiteral("*OPC?");
    familles.push_back(bswv);

    // Rigol DG1000Z Programming Guide, chapter 2 "Command System":
    // :OUTPut[<n>]:LOAD {<ohms>|INFinity} (p. 2-56), [:SOURce[<n>]]:FUNCtion
    // SINusoid, [:SOURce[<n>]]:VOLTage:UNIT {VPP|VRMS|DBM} (p. 2-186),
    // [:SOURce[<n>]]:VOLTage[:LEVel][:IMMediate][:AMPLitude],
    // [:SOURce[<n>]]:VOLTage[:LEVel][:IMMediate]:OFFSet (p. 2-184),
    // :OUTPut[<n>][:STATe] ON, [:SOURce[<n>]]:FREQuency[:FIXed],
    // :SYSTem:ERRor? and the IEEE 488.2 *OPC?.
    // The same commands as the 33500B, each with its leading colon.
    familles.push_back(FamilleScpi(QStringLiteral("DG1000Z"),
                                   {QStringLiteral("DG1022Z"), QStringLiteral("DG1032Z"),
                                    QStringLiteral("DG1062Z")},
                                   QStringLiteral(":")));

    // FeelTech FY6600 / FY6800 / FY6900 / FY8300 serial communication
    // protocols, the maker's documents for host computers: "Overview"
    // (115200 bauds, each command ends with 0x0a, the generator replies
    // 0x0a once it has carried it out) and the "Communication Protocol
    // Summary": WMW (main wave waveform, 00 sine), WMF (frequency, in µHz),
    // WMA (amplitude, volts peak-to-peak), WMO (offset, volts), WMN (output
    // on/off), RMF (reads the frequency, in hertz); UMO reads the model
    // ("FY6900-60M"). No load setting (the amplitude shown is the
    // open-circuit one), no error queue.
    // Users report that FY6300 (firmware V2.3.2) and FY6900 units read the
    // integer after WMF in hertz, so that a µHz order sets the generator's
    // maximum, and that a decimal point makes it hertz (WMF01234.000000 is
    // 1234 Hz); the FY8300 shares their firmware. Those models get the
    // hertz form; the others keep the documented µHz integer, and RMF
    // checks the first frequency either way. Two stop bits: a receiver
    // that expects one takes them, and an FY6900 library needs them.
    TFamilleGenerateur feeltech;
    feeltech.nom = QStringLiteral("FeelTech");
    feeltech.identites = {QStringLiteral("FY")};
    feeltech.identification = QStringLiteral("UMO");
    feeltech.vitesse = 115200;
    feeltech.bitsArret = 2;
    feeltech.acquittement = QString();
    feeltech.forme = QStringLiteral("WMW00");
    feeltech.amplitude = QStringLiteral("WMA{vpp:4}");
    feeltech.decalage = QStringLiteral("WMO0");
    feeltech.sortie = QStringLiteral("WMN1");
    feeltech.frequence = QStringLiteral("WMF{uhz}");
    feeltech.modelesAutreFrequence = {QStringLiteral("FY6300"), QStringLiteral("FY6900"),
                                      QStringLiteral("FY8300")};
    feeltech.autreFrequence = QStringLiteral("WMF{hz}");
    feeltech.relecture = QStringLiteral("RMF");
    feeltech.confirmation.clear();
    familles.push_back(feeltech);

    // Joy-IT JT-JDS6600 Communication protocol: frames
    // ":<w|r><register>=<data>.<CR><LF>" at 115200 bauds, each write
    // acknowledged by ":ok"; a read ":rNN=0." returns ":rNN=<value>.".
    // Registers: 00 the model, 20 the outputs (CH1,CH2), 21 the CH1
    // waveform (0 sine), 23 the CH1 frequency (hundredths of a hertz, unit
    // 0 = Hz), 25 the CH1 amplitude (mV peak-to-peak), 27 the CH1 offset
    // (hundredths of a volt plus 1000: 1000 is 0 V). No load setting, no
    // error queue. Register 00 holds the model number, the maximum
    // frequency in MHz of the JDS6600-15M to -60M (":r00=60."): a device
    // that echoes the query (":r00=0.") is not one.
    TFamilleGenerateur& jds = familles.emplace_back();
    jds.nom = QStringLiteral("JDS6600");
    jds.motifIdentite = QStringLiteral(":r00=(15|30|40|50|60)\\.");
    jds.identification = QStringLiteral(":r00=0.");
    jds.vitesse = 115200;
    jds.finLigne = QStringLiteral("CRLF");
    jds.acquittement = QStringLiteral(":ok");
    jds.forme = QStringLiteral(":w21=0.");
    jds.amplitude = QStringLiteral(":w25={mvpp}.");
    jds.decalage = QStringLiteral(":w27=1000.");
    jds.sortie = QStringLiteral(":w20=1,0.");
    jds.frequence = QStringLiteral(":w23={chz},0.");
    jds.confirmation.clear();

    // FeelTech FY3200S series protocol, as the maker's FY2200S/FY3200S
    // host protocol and its published description with OEM-software
    // traces give it: 9600 bauds, lower-case commands ending with 0x0a,
    // a reads the model ("FY3224S"), bw0 a sine on the main channel, bf
    // its frequency in hundredths of a hertz (any number of digits),
    // ba its amplitude in volts peak-to-peak (ba12.30), bo its offset in
    // volts; cf reads the frequency back as cf and ten digits of
    // hundredths of a hertz (cf0000000050 is 0.5 Hz). The generator sends
    // no acknowledgement and no error: a command it cannot read is
    // ignored, so the first frequency is read back. No output switch, no
    // load setting.
    TFamilleGenerateur& fy3200 = familles.emplace_back();
    fy3200.nom = QStringLiteral("FY3200");
    fy3200.identites = {QStringLiteral("FY32")};
    fy3200.identification = QStringLiteral("a");
    fy3200.vitesse = 9600;
    fy3200.bitsArret = 2;
    fy3200.forme = QStringLiteral("bw0");
    fy3200.amplitude = QStringLiteral("ba{vpp:2}");
    fy3200.decalage = QStringLiteral("bo0.0");
    fy3200.frequence = QStringLiteral("bf{chz}");
    fy3200.relecture = QStringLiteral("cf");
    fy3200.echelleRelecture = 100;
    fy3200.confirmation.clear();
    return familles;
}

TReglagesGenerateur LitReglagesGenerateur(const TFichierIni& ini) {
    TReglagesGenerateur r;
    r.famille = ini.ReadString(SectionGenerateur, QStringLiteral("Famille"), QString()).trimmed();
    if (r.famille.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) r.famille.clear();
    std::vector<TFamilleGenerateur> integrees = FamillesGenerateurIntegrees();
    for (const QString& section : ini.ReadSections()) {
        if (!section.startsWith(PrefixeFamille, Qt::CaseInsensitive)) continue;
        const QString nom = section.mid(PrefixeFamille.size()).trimmed();
        if (nom.isEmpty()) continue;
        TFamilleGenerateur f;
        f.nom = nom;
        for (auto it = integrees.begin(); it != integrees.end(); ++it) {
            if (it->nom.compare(nom, Qt::CaseInsensitive) == 0) {
                f = *it;
                integrees.erase(it);
                break;
            }
        }
        const auto existe = [&](const char* cle) {
            return ini.ValueExists(section, QLatin1String(cle));
        };
        const auto valeur = [&](const char* cle) {
            return ini.ReadString(section, QLatin1String(cle), QString());
        };
        const auto lit = [&](const char* cle, QString& champ) {
            if (existe(cle)) champ = valeur(cle);
        };
        if (existe("Identite")) {
            f.identites.clear();
            for (const QString& mot : valeur("Identite").split(QChar(';')))
                if (!mot.trimmed().isEmpty()) f.identites << mot.trimmed();
        }
        lit("MotifIdentite", f.motifIdentite);
        if (existe("MotifIdentite")) f.motifIdentite = f.motifIdentite.trimmed();
        lit("Identification", f.identification);
        if (existe("BitsArret")) {
            const QString texte = valeur("BitsArret").trimmed();
            bool ok = false;
            const int b = texte.toInt(&ok);
            f.bitsArret = texte.isEmpty() ? 1 : (ok && (b == 1 || b == 2) ? b : 0);
        }
        if (existe("Vitesse")) {
            const QString texte = valeur("Vitesse").trimmed();
            bool ok = false;
            const int v = texte.toInt(&ok);
            f.vitesse = texte.isEmpty() ? 0 : (ok && v > 0 ? v : -1);
        }
        if (existe("FinLigne")) f.finLigne = valeur("FinLigne").trimmed();
        if (existe("Acquittement")) {
            const QString texte = valeur("Acquittement").trimmed();
            if (texte.isEmpty())
                f.acquittement.reset();
            else
                f.acquittement = SansGuillemets(texte);
        }
        lit("Charge", f.charge);
        lit("Forme", f.forme);
        lit("Unite", f.unite);
        lit("Amplitude", f.amplitude);
        lit("Decalage", f.decalage);
        lit("Sortie", f.sortie);
        lit("Frequence", f.frequence);
        if (existe("ModelesAutreFrequence")) {
            f.modelesAutreFrequence.clear();
            for (const QString& mot : valeur("ModelesAutreFrequence").split(QChar(';')))
                if (!mot.trimmed().isEmpty()) f.modelesAutreFrequence << mot.trimmed();
        }
        lit("AutreFrequence", f.autreFrequence);
        lit("Relecture", f.relecture);
        if (existe("EchelleRelecture")) {
            const QString texte = valeur("EchelleRelecture").trimmed();
            try {
                f.echelleRelecture =
                    texte.isEmpty() ? 1.0 : ConvertitNombre(texte, QLatin1Char('.'));
            } catch (const EConvertError&) {
                f.echelleRelecture = 0;
            }
        }
        lit("Confirmation", f.confirmation);
        if (existe("ConfirmationAttendue"))
            f.confirmationAttendue = SansGuillemets(valeur("ConfirmationAttendue"));
        lit("Erreurs", f.erreurs);
        // A section seen twice is read as one by the settings file.
        r.familles.push_back(f);
    }
    r.familles.insert(r.familles.end(), integrees.begin(), integrees.end());
    return r;
}

bool IdentiteOscilloscope(const QString& identite) {
    const QString modele = ModeleIdentite(identite);
    for (const char* mot : {"TDS", "TBS", "TPS", "DPO", "MDO", "MSO", "DSO", "SDS", "EDUX"})
        if (modele.contains(QLatin1String(mot))) return true;
    // Rigol's scopes: DS1054Z, DS2202A... (its generators are DG).
    static const QRegularExpression rigol(QStringLiteral("^DS[0-9]"));
    return rigol.match(modele).hasMatch();
}

TFamilleGenerateur ChoisitFamilleGenerateur(const TReglagesGenerateur& reglages,
                                            const QString& identite, const QString& ressource) {
    const std::vector<TFamilleGenerateur> familles =
        reglages.familles.empty() ? FamillesGenerateurIntegrees() : reglages.familles;
    if (!reglages.famille.isEmpty()) {
        for (const TFamilleGenerateur& f : familles)
            if (f.nom.compare(reglages.famille, Qt::CaseInsensitive) == 0) {
                VerifieFamille(f);
                return f;
            }
        throw Erreur(Ondaxis::tr("Famille de générateur inconnue : « %1 » (familles "
                                 "connues : %2).")
                         .arg(reglages.famille, NomsDe(familles)));
    }
    const QString requete = QStringLiteral("*IDN?");
    if (IdentiteOscilloscope(identite))
        throw ErreurOscilloscope(ressource, identite, NomsDe(familles));
    std::vector<const TFamilleGenerateur*> candidates;
    for (const TFamilleGenerateur& f : familles)
        if (!f.serie() && f.identification.trimmed() == requete) candidates.push_back(&f);
    const TFamilleGenerateur* choix = FamilleDesMots(candidates, identite);
    if (!choix) throw ErreurInconnu(ressource, identite, requete, NomsDe(familles));
    VerifieFamille(*choix);
    return *choix;
}

QString CommandeGenerateur(const QString& modele, std::optional<double> frequence,
                           std::optional<double> amplitudeCrete) {
    QString texte;
    qsizetype i = 0;
    while (i < modele.size()) {
        const qsizetype ouvre = modele.indexOf(QLatin1Char('{'), i);
        const qsizetype ferme = ouvre < 0 ? -1 : modele.indexOf(QLatin1Char('}'), ouvre);
        if (ferme < 0) {
            texte += modele.mid(i);
            break;
        }
        texte += modele.mid(i, ouvre - i);
        const QString brut = modele.mid(ouvre + 1, ferme - ouvre - 1);
        QString nom = brut.trimmed().toLower();
        // {name:N}: N decimals, for the values in hertz and volts.
        std::optional<int> decimales;
        if (const qsizetype deux = nom.indexOf(QLatin1Char(':')); deux >= 0) {
            bool ok = false;
            const int n = nom.mid(deux + 1).trimmed().toInt(&ok);
            nom = nom.left(deux).trimmed();
            if (ok && n >= 0 && n <= 9 &&
                (nom == QLatin1String("f") || nom == QLatin1String("vpp") ||
                 nom == QLatin1String("vc")))
                decimales = n;
            else
                nom = QStringLiteral("?");
        }
        // The value, and for the integer units their scale and width.
        std::optional<double> valeur;
        double echelle = 0; // 0: a decimal value
        int largeur = 0;
        const std::optional<double> crete =
            amplitudeCrete ? std::optional<double>(2.0 * *amplitudeCrete) : std::nullopt;
        if (nom == QLatin1String("f")) {
            valeur = frequence;
        } else if (nom == QLatin1String("uhz")) {
            valeur = frequence;
            echelle = 1e6;
            largeur = 14;
        } else if (nom == QLatin1String("hz")) {
            valeur = frequence;
            echelle = -1;
        } else if (nom == QLatin1String("chz")) {
            valeur = frequence;
            echelle = 100;
        } else if (nom == QLatin1String("vpp")) {
            valeur = crete;
        } else if (nom == QLatin1String("mvpp")) {
            valeur = crete;
            echelle = 1000;
        } else if (nom == QLatin1String("vc")) {
            valeur = amplitudeCrete;
        } else {
            throw Erreur(Ondaxis::tr("Commande de générateur incorrecte : « %1 » ({%2} "
                                     "inconnu ; {f}, {uhz}, {hz}, {chz}, {vpp}, {vc} et {mvpp} "
                                     "sont reconnus, {f:N}, {vpp:N} et {vc:N} pour N "
                                     "décimales).")
                             .arg(modele, brut));
        }
        if (!valeur)
            throw Erreur(Ondaxis::tr("Commande de générateur incorrecte : « %1 » ({%2} n'a pas "
                                     "encore de valeur quand elle est envoyée).")
                             .arg(modele, brut));
        if (echelle < 0) {
            // Hertz with six decimals, the integer part on eight digits at
            // least: the generator's µHz resolution, with a point.
            const double micro = std::round(*valeur * 1e6);
            if (!(micro >= 1))
                throw Erreur(Ondaxis::tr("Valeur trop petite pour la commande de générateur "
                                         "« %1 » : %2 donne {%3} = 0.")
                                 .arg(modele, Nombre(*valeur), brut));
            if (micro > 1e18)
                throw Erreur(Ondaxis::tr("Valeur trop grande pour la commande de générateur "
                                         "« %1 » : %2.")
                                 .arg(modele, Nombre(*valeur)));
            const qint64 n = static_cast<qint64>(micro);
            texte += QString::number(n / 1000000).rightJustified(8, QLatin1Char('0')) +
                     QLatin1Char('.') +
                     QString::number(n % 1000000).rightJustified(6, QLatin1Char('0'));
        } else if (echelle > 0) {
            // An integer count of the unit; the generator cannot take 0 for
            // a value that is not, nor more than a 64-bit count.
            const double compte = std::round(*valeur * echelle);
            if (!(compte >= 1)) // NaN too
                throw Erreur(Ondaxis::tr("Valeur trop petite pour la commande de générateur "
                                         "« %1 » : %2 donne {%3} = 0.")
                                 .arg(modele, Nombre(*valeur), brut));
            if (compte > 1e18)
                throw Erreur(Ondaxis::tr("Valeur trop grande pour la commande de générateur "
                                         "« %1 » : %2.")
                                 .arg(modele, Nombre(*valeur)));
            texte += QString::number(static_cast<qint64>(compte))
                         .rightJustified(largeur, QLatin1Char('0'));
        } else {
            texte += decimales ? NombreFixe(*valeur, *decimales) : Nombre(*valeur);
        }
        i = ferme + 1;
    }
    return texte;
}

TLiaisonGenerateur::TLiaisonGenerateur(std::unique_ptr<TTvc> tvc, TReglagesGenerateur reglages,
                                       TJournal* journal)
    : tvc_(std::move(tvc)), reglages_(std::move(reglages)), journal_(journal) {}

TLiaisonGenerateur::~TLiaisonGenerateur() = default;

std::vector<TFamilleGenerateur> TLiaisonGenerateur::familles() const {
    return reglages_.familles.empty() ? FamillesGenerateurIntegrees() : reglages_.familles;
}

void TLiaisonGenerateur::Ouvre(const QString& ressource) {
    ouvert_ = false;
    familleChoisie_ = false;
    relue_ = false;
    identite_.clear();
    frequence_.reset();
    amplitude_.reset();
    crlf_ = false;
    ressource_ = ressource.trimmed();
    serie_ = ressource_.startsWith(QLatin1String("ASRL"), Qt::CaseInsensitive);
    if (journal_) journal_->Ecrit(QStringLiteral("Générateur:") + ressource_);
    SurLaLiaison([&] { tvc_->Descriptor(ressource_); },
                 [&](const QString& raison) {
                     return Ondaxis::tr("Connexion impossible au générateur %1 : %2")
                         .arg(ressource_, raison);
                 });
    ouvert_ = true;
}

void TLiaisonGenerateur::verifieOuvert() const {
    if (!ouvert_)
        throw Erreur(Ondaxis::tr("Aucun générateur n'est connecté : choisissez sa ressource."));
}

void TLiaisonGenerateur::fixeLiaison(const TFamilleGenerateur& f) {
    crlf_ = f.finLigne.compare(QLatin1String("CRLF"), Qt::CaseInsensitive) == 0;
    if (!serie_) return;
    const int vitesse = f.vitesse > 0 ? f.vitesse : VitesseParDefaut;
    if (journal_) journal_->Ecrit(QStringLiteral("Vitesse du générateur:%1").arg(vitesse));
    SurLaLiaison([&] { tvc_->Set_Attribute(VI_ATTR_ASRL_BAUD, vitesse); },
                 [&](const QString& raison) {
                     return Ondaxis::tr("Le port série du générateur %1 ne prend pas la vitesse "
                                        "de %2 bauds : %3")
                         .arg(ressource_)
                         .arg(vitesse)
                         .arg(raison);
                 });
    // Every family sets its stop bits, so that one tried after another
    // does not keep them.
    const int bits = f.bitsArret == 2 ? 2 : 1;
    SurLaLiaison(
        [&] {
            tvc_->Set_Attribute(VI_ATTR_ASRL_STOP_BITS,
                                bits == 2 ? VI_ASRL_STOP_TWO : VI_ASRL_STOP_ONE);
        },
        [&](const QString& raison) {
            return Ondaxis::tr("Le port série du générateur %1 ne prend pas %2 bits d'arrêt : %3")
                .arg(ressource_)
                .arg(bits)
                .arg(raison);
        });
}

void TLiaisonGenerateur::envoie(const QString& commande) {
    verifieOuvert();
    if (commande.trimmed().isEmpty()) return;
    if (journal_) journal_->Ecrit({QStringLiteral("Générateur:#") + commande + QLatin1Char('#')});
    // The transport ends each message with LF; a CR LF family's commands
    // carry their CR.
    SurLaLiaison([&] { tvc_->WriteString(crlf_ ? commande + QLatin1Char('\r') : commande); },
                 [&](const QString& raison) {
                     return Ondaxis::tr("Le générateur %1 n'a pas reçu la commande « %2 » : %3")
                         .arg(ressource_, commande, raison);
                 });
}

QString TLiaisonGenerateur::lit(const QString& requete) {
    const QString reponse =
        SurLaLiaison([&] { return tvc_->ReadString(); },
                     [&](const QString& raison) {
                         return Ondaxis::tr("Le générateur %1 ne répond pas à %2 : %3")
                             .arg(ressource_, requete, raison);
                     });
    if (journal_) journal_->Ecrit({QStringLiteral("Réponse:#") + reponse + QLatin1Char('#')});
    return reponse;
}

QString TLiaisonGenerateur::demande(const QString& requete) {
    envoie(requete);
    return lit(requete);
}

void TLiaisonGenerateur::commande(const QString& texte) {
    if (texte.trimmed().isEmpty()) return;
    envoie(texte);
    if (!famille_.acquittement) return;
    const QString reponse = lit(texte).trimmed();
    const QString& attendu = *famille_.acquittement;
    if (reponse != attendu)
        throw Erreur(Ondaxis::tr("Le générateur %1 n'a pas accepté la commande « %2 » : il a "
                                 "répondu %3 %4.")
                         .arg(ressource_, texte, Cite(reponse), AuLieuDe(attendu)));
}

void TLiaisonGenerateur::adopte(const TFamilleGenerateur& f) {
    VerifieFamille(f);
    famille_ = f;
    familleChoisie_ = true;
    if (journal_) journal_->Ecrit(QStringLiteral("Famille du générateur:") + famille_.nom);
}

QString TLiaisonGenerateur::Identifie() {
    verifieOuvert();
    familleChoisie_ = false;
    relue_ = false;
    identite_.clear();
    const std::vector<TFamilleGenerateur> toutes = familles();
    const QString noms = NomsDe(toutes);

    if (!reglages_.famille.isEmpty()) {
        // An imposed family: whatever answers its identification is taken.
        const TFamilleGenerateur f = ChoisitFamilleGenerateur(reglages_, QString());
        fixeLiaison(f);
        const QString requete = f.identification.trimmed();
        identite_ = requete.isEmpty() ? Ondaxis::tr("(famille %1 imposée)").arg(f.nom)
                                      : demande(requete).trimmed();
        adopte(f);
        return identite_;
    }

    // The families that may be on this resource, in the order they are
    // tried: on a serial port, those of a serial line first; elsewhere,
    // only the others.
    std::vector<const TFamilleGenerateur*> candidates;
    if (serie_)
        for (const TFamilleGenerateur& f : toutes)
            if (f.serie()) candidates.push_back(&f);
    for (const TFamilleGenerateur& f : toutes)
        if (!f.serie()) candidates.push_back(&f);

    // One exchange per distinct query and line; a reply is matched against
    // every family that shares them.
    std::set<std::pair<QString, QString>> essayees;
    std::optional<std::pair<QString, QString>> inconnue; // reply, query
    std::optional<QString> vide;                         // a query answered by an empty line
    std::optional<Erreur> muet;
    QStringList requetes;
    for (const TFamilleGenerateur* f : candidates) {
        const QString requete = f->identification.trimmed();
        if (requete.isEmpty() || f->vitesse < 0) continue;
        const QString ligne = QStringLiteral("%1/%2").arg(f->vitesse).arg(f->finLigne.toUpper());
        if (!essayees.insert({requete, ligne}).second) continue;
        requetes << requete;
        std::vector<const TFamilleGenerateur*> memes;
        for (const TFamilleGenerateur* g : candidates)
            if (g->identification.trimmed() == requete &&
                QStringLiteral("%1/%2").arg(g->vitesse).arg(g->finLigne.toUpper()) == ligne)
                memes.push_back(g);
        // A port that refuses the family's baud rate is an error of the
        // port, not a generator of another family.
        fixeLiaison(*f);
        QString reponse;
        try {
            reponse = demande(requete).trimmed();
        } catch (const EFileError&) {
            throw;
        } catch (const Erreur& e) {
            // A generator of another family may not answer this query.
            muet = e;
            continue;
        }
        if (reponse.isEmpty()) {
            if (!vide) vide = requete;
            continue;
        }
        if (IdentiteOscilloscope(reponse)) throw ErreurOscilloscope(ressource_, reponse, noms);
        if (const TFamilleGenerateur* choix = FamilleDesMots(memes, reponse)) {
            identite_ = reponse;
            adopte(*choix);
            return identite_;
        }
        if (!inconnue) inconnue = std::make_pair(reponse, requete);
    }
    if (inconnue) throw ErreurInconnu(ressource_, inconnue->first, inconnue->second, noms);
    if (vide)
        throw Erreur(Ondaxis::tr("Le générateur %1 a répondu à %2 par une ligne vide : son "
                                 "identité est inconnue (familles de générateurs servies : "
                                 "%3). Pour l'employer quand même, imposez sa famille dans les "
                                 "réglages : [Generateur] Famille=<nom>.")
                         .arg(ressource_, *vide, noms));
    if (muet && requetes.size() == 1) throw *muet;
    if (muet)
        throw Erreur(Ondaxis::tr("Le générateur %1 ne répond à aucune des questions "
                                 "d'identité des familles servies (%2) : %3")
                         .arg(ressource_, requetes.join(QStringLiteral(", ")), muet->texte()));
    throw Erreur(Ondaxis::tr("Aucune famille de générateurs ne peut être reconnue sur %1 "
                             "(familles servies : %2) : imposez sa famille dans les réglages "
                             ": [Generateur] Famille=<nom>.")
                     .arg(ressource_, noms));
}

void TLiaisonGenerateur::confirme() {
    const QString requete = famille_.confirmation.trimmed();
    if (requete.isEmpty()) return;
    const QString reponse = demande(requete).trimmed();
    if (reponse != famille_.confirmationAttendue)
        throw Erreur(
            Ondaxis::tr("Le générateur %1 n'a pas confirmé ses réglages : il a "
                        "répondu %2 à %3 %4.")
                .arg(ressource_, Cite(reponse), requete, AuLieuDe(famille_.confirmationAttendue)));
}

void TLiaisonGenerateur::videErreurs() {
    const QString requete = famille_.erreurs.trimmed();
    if (requete.isEmpty()) return;
    for (int i = 0; i < ErreursAnciennesMaxi; ++i) {
        const QString reponse = demande(requete).trimmed();
        const std::optional<long> code = CodeErreurGenerateur(reponse);
        if (!code)
            throw Erreur(Ondaxis::tr("Le générateur %1 a répondu %2 à %3, qui n'est pas une "
                                     "entrée de sa file d'erreurs (0,\"No error\" attendu).")
                             .arg(ressource_, Cite(reponse), requete));
        if (*code == 0) return;
        if (journal_) journal_->Ecrit(QStringLiteral("Erreur ancienne du générateur:") + reponse);
    }
}

void TLiaisonGenerateur::verifieErreurs(const QString& etape) {
    const QString requete = famille_.erreurs.trimmed();
    if (requete.isEmpty()) return;
    const QString reponse = demande(requete).trimmed();
    const std::optional<long> code = CodeErreurGenerateur(reponse);
    if (!code)
        throw Erreur(Ondaxis::tr("Le générateur %1 a répondu %2 à %3, qui n'est pas une "
                                 "entrée de sa file d'erreurs (0,\"No error\" attendu).")
                         .arg(ressource_, Cite(reponse), requete));
    if (*code != 0)
        throw Erreur(Ondaxis::tr("Le générateur %1 signale une erreur après %2 : %3")
                         .arg(ressource_, etape, reponse));
}

void TLiaisonGenerateur::PrepareSortie(double amplitudeCrete) {
    if (!(std::isfinite(amplitudeCrete) && amplitudeCrete > 0))
        throw Erreur(Ondaxis::tr("Amplitude du générateur incorrecte : une valeur positive, en "
                                 "volts crête, est attendue."));
    verifieOuvert();
    if (!familleChoisie_) Identifie();
    amplitude_ = amplitudeCrete;
    videErreurs();
    for (const QString* modele : {&famille_.charge, &famille_.forme, &famille_.unite,
                                  &famille_.amplitude, &famille_.decalage, &famille_.sortie})
        commande(CommandeGenerateur(*modele, frequence_, amplitude_));
    confirme();
    verifieErreurs(Ondaxis::tr("la mise en place"));
}

void TLiaisonGenerateur::FixeFrequence(double hz) {
    if (!(std::isfinite(hz) && hz > 0))
        throw Erreur(Ondaxis::tr("Fréquence du générateur incorrecte : une valeur positive, en "
                                 "hertz, est attendue."));
    verifieOuvert();
    if (!familleChoisie_) Identifie();
    frequence_ = hz;
    // The form of the model that answered, when it reads the frequency in
    // another unit.
    const QString* modele = &famille_.frequence;
    if (!famille_.autreFrequence.trimmed().isEmpty())
        for (const QString& mot : famille_.modelesAutreFrequence)
            if (!mot.isEmpty() && identite_.contains(mot, Qt::CaseInsensitive))
                modele = &famille_.autreFrequence;
    commande(CommandeGenerateur(*modele, frequence_, amplitude_));
    confirme();
    verifieErreurs(Ondaxis::tr("la fréquence de %1 Hz").arg(Nombre(hz)));
    if (!relue_) verifieRelecture(hz);
}

void TLiaisonGenerateur::verifieRelecture(double hz) {
    const QString requete = famille_.relecture.trimmed();
    if (requete.isEmpty()) return;
    envoie(requete);
    // A generator that sends a bare line end after its commands may have
    // one still on its way: empty lines before the reply are passed over.
    QString reponse;
    for (int i = 0; i < 3 && reponse.isEmpty(); ++i)
        reponse = lit(requete).trimmed();
    const std::optional<double> relue = FrequenceRelue(famille_, reponse);
    if (!relue)
        throw Erreur(Ondaxis::tr("Le générateur %1 a répondu %2 à %3, qui n'est pas la "
                                 "fréquence réglée (%4 Hz commandés).")
                         .arg(ressource_, Cite(reponse), requete, Nombre(hz)));
    if (!FrequenceConforme(hz, *relue))
        throw Erreur(Ondaxis::tr("Le générateur %1 (« %2 ») ne suit pas la fréquence "
                                 "commandée : %3 Hz commandés, il indique %4 Hz (réponse %5 à "
                                 "%6). Son modèle lit peut-être la commande de fréquence dans "
                                 "une autre unité : la famille %7 ne peut pas l'employer "
                                 "ainsi (voir les clés Frequence et ModelesAutreFrequence de "
                                 "[Generateur.%7]).")
                         .arg(ressource_, identite_, Nombre(hz), Nombre(*relue), Cite(reponse),
                              requete, famille_.nom));
    relue_ = true;
}
