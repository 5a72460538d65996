/*
 * Runs the program without its windows: DemandeLigneCommande decides from the raw arguments
 * whether that is wanted, and ExecuteLigneCommande parses them, checks them and carries out a
 * single action. The control, the log and the session are built in that order once the options are
 * accepted, and each action then leaves by its own return. Series and sweeps share TSortieSerie,
 * which writes the points as they are recorded, and both consult TArretSignaux to end early with
 * their points written. Results go to `sortie` and messages to `erreurs`; exceptions become the
 * exit code in the final handlers.
 */
#include "app/lignecommande.h"

#include "app/arretsignaux.h"
#include "app/configuration.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/fichierdonnees.h"
#include "data/fichierini.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "data/texte.h"
#include "data/traduction.h"
#include "data/tr.h"
#include "display/graphe.h"
#include "display/grapheosc.h"
#include "transport/attente.h"
#include "generator/generateur.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "link/transfert.h"
#include "modes/balayage.h"
#include "modes/cyclemultimetre.h"
#include "modes/lecturecourbes.h"
#include "modes/mesurebode.h"
#include "sim/transportsim.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace {

// A message of the program on the standard error: "ondaxis : texte".
QString Message(const QString& texte) {
    return Ondaxis::tr("ondaxis : %1").arg(texte);
}

// Thrown for a usage error: exit code 2 rather than 1.
struct EUsage : Erreur {
    using Erreur::Erreur;
};

// Writes one line in UTF-8, whatever the locale, and flushes it at once, so that a program reading
// through a pipe sees each line without waiting for the buffer to fill.
void Ecrit(FILE* f, const QString& texte) {
    const QByteArray o = texte.toUtf8() + '\n';
    std::fwrite(o.constData(), 1, static_cast<size_t>(o.size()), f);
    std::fflush(f);
}

// The macro only marks the text for translation. The lookup is made by Ondaxis::tr when the help
// is printed, because this constant is initialised before any language can be installed.
const char* const Aide = QT_TRANSLATE_NOOP(
    "Ondaxis",
    "Usage : ondaxis [action] [options]\n"
    "Sans action, la fenêtre d'Ondaxis s'ouvre.\n"
    "\n"
    "Actions :\n"
    "  --liste                 affiche les ressources trouvées, une par ligne\n"
    "  --identite              affiche la réponse de l'oscilloscope à *IDN?\n"
    "  --lire FICHIER          lit les voies affichées et les écrit dans FICHIER\n"
    "                          (.kv3 : fichier Kurvanta ; autre extension : texte tabulé ;\n"
    "                          - : la sortie standard)\n"
    "  --mesure TYPE           affiche une mesure immédiate : FREQ, PERI, MEAN, CME, PK2,\n"
    "                          CRM, RMS, MINI, MAXI, RIS, FALL, PWI, NWI (formes courtes\n"
    "                          ou longues, FREQUENCY, PK2PK...)\n"
    "  --bode FICHIER          enregistre un diagramme de Bode en balayant la fréquence du\n"
    "                          générateur de --generateur, de --de à --a (Hz), --par-decade\n"
    "                          points par décade (10 par défaut)\n"
    "  --serie FICHIER         enregistre une série de points comme le multimètre, avec\n"
    "                          les voies des réglages (sections Voie0..Voie2), et l'écrit\n"
    "                          dans FICHIER (.kv3, texte tabulé, - : la sortie standard)\n"
    "\n"
    "Options :\n"
    "  --ressource R           l'oscilloscope (par exemple USB0::0x0699::0x0368::C012345::INSTR,\n"
    "                          TCPIP0::127.0.0.1::4000::SOCKET, SIM0::TDS2012::INSTR)\n"
    "  --voie N                voie de la mesure : 1 ou 2 (1 par défaut) ; avec --lire,\n"
    "                          seule cette voie est lue (sinon les voies affichées)\n"
    "  --une-periode           avec --lire : une seule période du signal\n"
    "  --format kv3|tab        avec --lire ou --serie : fichier Kurvanta ou texte tabulé,\n"
    "                          quelle que soit l'extension (texte tabulé par défaut pour -)\n"
    "  --points N              avec --serie : nombre de points à enregistrer (1 à 5000)\n"
    "  --generateur R          avec --bode : le générateur (par exemple SIM0::GEN::INSTR,\n"
    "                          TCPIP0::192.168.1.30::5025::SOCKET)\n"
    "  --de F, --a F           avec --bode : fréquences de départ et d'arrivée, en Hz\n"
    "  --par-decade N          avec --bode : points par décade (1 à 100)\n"
    "  --amplitude V           avec --bode : amplitude crête du générateur (1 V par défaut)\n"
    "  --stabilisation MS      avec --bode : attente après chaque changement de fréquence,\n"
    "                          avant l'acquisition (200 ms par défaut)\n"
    "  --moyenne N             avec --bode : acquisitions moyennées par point (1 à 128)\n"
    "  --intervalle S          avec --serie : secondes entre deux mesures (3 par défaut)\n"
    "  --simulateur            active les oscilloscopes simulés SIM0::<modèle>::INSTR\n"
    "                          (TDS2012, TBS1052C, DS1054Z, SDS1202X-E, DSOX1102G, chacun\n"
    "                          dans le dialecte de sa famille) et leur générateur\n"
    "                          SIM0::GEN::INSTR\n"
    "  --delai S               délai de réponse de l'oscilloscope, en secondes (5 par défaut)\n"
    "  --journal FICHIER       journal des échanges (par défaut Ondaxis-commande.txt\n"
    "                          dans le dossier des réglages)\n"
    "  --langue fr|en          langue des messages (par défaut celle du bureau : LANGUAGE,\n"
    "                          LC_ALL, LC_MESSAGES, LANG ; ou Langue= dans les réglages)\n"
    "  --help, -h              cette aide\n"
    "\n"
    "Code de sortie : 0 si tout va bien, 1 en cas d'erreur, 2 pour une option incorrecte,\n"
    "128 + le numéro du signal pour --serie ou --bode arrêtés par SIGINT (130), SIGTERM (143)\n"
    "ou SIGHUP (129), les points enregistrés écrits.\n");

// The samples of one period only, with their own times.
void GardeUnePeriode(TgrapheOsc& graphe) {
    // Both bounds of the cycle are included, hence the + 1: with premier 120 and dernier 619, n is
    // 500 and samples 120 to 619 move to 0 to 499. When the cycle starts at index 0 or below
    // nothing is moved and only the count is cut to n; an empty cycle leaves 0 points.
    const TCycle cycle = CycleOscillo(graphe);
    const int n = cycle.dernier - cycle.premier + 1;
    if (n <= 0 || cycle.premier <= 0) {
        graphe.NbrePoints = std::max(0, std::min(graphe.NbrePoints, n > 0 ? n : 0));
        return;
    }
    // Every channel is shifted by the same amount, so the values of one row stay together. Copying
    // upwards within the same array works because premier is above 0: each sample is read before
    // its place is overwritten.
    for (auto& voie : graphe.voie)
        for (int i = 0; i < n; ++i)
            voie->valeur[i] = voie->valeur[cycle.premier + i];
    graphe.NbrePoints = n;
}

// The bytes to `cible`, or to the standard output for "-".
void EcritResultat(const QString& cible, const QByteArray& octets, FILE* sortie) {
    // A file goes through the atomic write; only the standard output is written directly, and
    // there a failure is raised as an Erreur so that the run does not end with code 0.
    if (cible != QLatin1String("-")) {
        EcritFichierAtomique(cible, octets);
        return;
    }
    // The flush is tested as well as the count, since fwrite may only have filled the buffer: a
    // full disk or a closed pipe can show up as late as fflush.
    if (std::fwrite(octets.constData(), 1, static_cast<size_t>(octets.size()), sortie) !=
            static_cast<size_t>(octets.size()) ||
        std::fflush(sortie) != 0)
        throw Erreur(Ondaxis::tr("Écriture sur la sortie standard impossible."));
}

// A point series sorted by abscissa, written as the windows' "Sauver" does.
void EcritSeriePoints(Tgraphe& g, bool kurvanta, const QString& cible, FILE* sortie) {
    // Sorts the graph itself, not a copy: after this call the points of `g` are no longer in the
    // order in which they were recorded.
    g.tri();
    EcritResultat(cible,
                  TexteDonneesPoints(kurvanta, {g.voie[0].get(), g.voie[1].get(), g.voie[2].get()},
                                     g.DerniereVoie, g.NbrePoints,
                                     g.CommentairePage ? g.CommentairePage() : QString()),
                  sortie);
}

// Where a series or a sweep writes as it goes. A file is replaced after
// each point as a save does (new file, fsync, rename): it always holds
// every point recorded, a complete and valid file, whatever ends the run.
// On the standard output the tab text streams: its header first, then each
// row as soon as its point is recorded; a Kurvanta file, whose header
// counts the rows, comes whole at the end.
class TSortieSerie {
public:
    // Keeps a reference to the graph and the stream pointer without owning them, so both must
    // outlive this object. Call Debut once, Point after each recorded point, then Fin, including
    // before an error is thrown.
    TSortieSerie(Tgraphe& g, bool kurvanta, const QString& cible, FILE* sortie)
        : g_(g), kurvanta_(kurvanta), cible_(cible), sortie_(sortie),
          flux_(cible == QLatin1String("-")) {}

    // The file with no point yet, or the header of the stream.
    void Debut() {
        // Three cases: a file is written whole even with no point, a tab stream gets its header
        // through a row count of 0, and a Kurvanta stream gets nothing until Fin.
        if (!flux_)
            EcritSeriePoints(g_, kurvanta_, cible_, sortie_);
        else if (!kurvanta_)
            EcritResultat(cible_, TexteDonneesPoints(false, voies(), g_.DerniereVoie, 0), sortie_);
    }
    // After each point recorded.
    void Point() {
        if (!flux_) {
            EcritSeriePoints(g_, kurvanta_, cible_, sortie_);
        } else if (!kurvanta_) {
            // Sends the rows from ecrits_ up to NbrePoints, those added since the last call: with
            // 4 rows sent and 5 recorded, only the row at index 4 goes out. This path does not
            // sort, since sorting could move a new row before that limit and send an old one
            // twice.
            EcritResultat(cible_,
                          LignesDonneesPoints(voies(), g_.DerniereVoie, ecrits_, g_.NbrePoints),
                          sortie_);
            ecrits_ = g_.NbrePoints;
        }
    }
    // At the end, however it comes.
    void Fin() {
        // The other outputs need nothing here, as Point has already written their last row. A
        // Kurvanta stream has written nothing so far, so leaving without this call would lose all
        // its points.
        if (flux_ && kurvanta_) EcritSeriePoints(g_, kurvanta_, cible_, sortie_);
    }
    // Where the points went, for the messages.
    QString Nom() const {
        return flux_ ? Ondaxis::tr("la sortie standard") : cible_;
    }

private:
    // The pointers are borrowed from the graph and serve for the duration of one write.
    std::array<const Tvoie*, NbreVoies> voies() const {
        return {g_.voie[0].get(), g_.voie[1].get(), g_.voie[2].get()};
    }
    Tgraphe& g_;
    bool kurvanta_;
    QString cible_;
    FILE* sortie_;
    bool flux_;
    // Rows already sent to the tab stream; the other outputs, rewritten whole, do not use it.
    int ecrits_ = 0;
};

bool SignalRecu() {
    // Passed as the stop condition to the waits and to the sweep, so a signal cuts a long pause
    // short instead of letting it run to its end.
    return TArretSignaux::Recu() != 0;
}

// Cycles in a row without a whole point after which a series gives up.
constexpr int CyclesSansPointMaxi = 10;

// A series of `nbPoints` points measured as the multimeter window does,
// with the channels of the settings file, one cycle every `intervalleMs`,
// written to `cible` as it goes. A cycle without a number on every channel
// is logged and not recorded; after too many in a row the series stops
// with an error. SIGINT, SIGTERM or SIGHUP end it after the exchange in
// flight: the signal is returned (0 when the series is complete).
int Serie(TSessionInstrument& session, TJournal& log, int nbPoints, int intervalleMs,
          bool kurvanta, const QString& cible, FILE* sortie, FILE* erreurs) {
    Tgraphe g;
    LitConfigMultimetre(TFichierIni(NomFichierIni), g);
    g.DerniereVoie = -1;
    OrdonneVoies(g);
    TSortieSerie ecrit(g, kurvanta, cible, sortie);
    // Written before the instrument is set up, so the target already holds its empty file or its
    // header when the first measurement starts.
    ecrit.Debut();
    session.MiseEnPlace();
    int echecs = 0;
    bool premier = true;
    // The count is that of the points recorded, not of the cycles run: a cycle without a whole
    // point does not bring the series closer to its end.
    while (g.NbrePoints < nbPoints && !SignalRecu()) {
        // The pause comes before each cycle but the first, and is added to the time of the
        // measurement: with 3000 ms and a cycle of 400 ms, the cycles start about 3.4 s apart.
        if (!premier) AttendInterruptible(intervalleMs, SignalRecu);
        premier = false;
        // The wait may have ended because of a signal; without this second test one more
        // measurement would be made before stopping.
        if (SignalRecu()) break;
        const TCycleMultimetre cycle = Mesure(session, g);
        // PointCourantOK is consulted only after this call, and EnregistrePointCourant only when
        // it is true, so an incomplete cycle adds no row.
        g.AffichePointCourant(false);
        if (g.PointCourantOK) {
            g.EnregistrePointCourant();
            ecrit.Point();
            // Only failures in a row count: nine failures, one good point and nine more failures
            // do not stop the series.
            echecs = 0;
            continue;
        }
        QStringList texte;
        // DerniereVoie is the index of the last channel used, itself included; the labels of the
        // cycle show which channel gave no number.
        for (indiceVoie i = 0; i <= g.DerniereVoie; ++i)
            texte << cycle.etiquettes[static_cast<size_t>(i)];
        // The log keeps French; the message is in the interface's language.
        const QString ligne =
            QStringLiteral("Mesure sans point : ") + texte.join(QStringLiteral(", "));
        log.Ecrit(ligne);
        Ecrit(erreurs, Message(Ondaxis::tr("Mesure sans point : %1")
                                   .arg(texte.join(QStringLiteral(", ")))));
        // The increment comes first, so the tenth failure in a row is the one that stops the
        // series. Before that, the loop resumes with the usual pause.
        if (++echecs < CyclesSansPointMaxi) continue;
        // Must precede the exception, so that a Kurvanta stream still delivers the points recorded
        // before the failures.
        ecrit.Fin();
        throw Erreur(Ondaxis::tr("Aucun point complet en %1 mesures de suite : la série "
                                 "s'arrête après %2 point(s)%3.")
                         .arg(CyclesSansPointMaxi)
                         .arg(g.NbrePoints)
                         .arg(g.NbrePoints > 0 ? Ondaxis::tr(", écrits") : QString()));
    }
    ecrit.Fin();
    // Read after the points are written, so the message can name the place where they are.
    const int signal = TArretSignaux::Recu();
    if (signal != 0)
        Ecrit(erreurs,
              Ondaxis::tr("ondaxis : Série interrompue après %1 point(s), écrits dans %2")
                           .arg(g.NbrePoints)
                           .arg(ecrit.Nom()));
    return signal;
}

// A Bode diagram swept with the generator on `ressource` as the window's
// "Balayage" does it (CH1 as the reference, phase in degrees), written to
// `cible` as it goes. A point the analysis refuses is reported and
// skipped; an instrument error ends the sweep with an error. A signal ends
// it as it ends a series, and is returned.
int Bode(TTvc& tvc, const TSimulateurs& sims, TSessionInstrument& session, TJournal& log,
         const TParametresBalayage& p, const QString& ressource, bool kurvanta,
         const QString& cible, FILE* sortie, FILE* erreurs) {
    // The generator's own control, with the same simulated instruments.
    auto controleGenerateur = std::make_unique<TTvc>(tvc.config());
    // `sims` is empty when the simulators are off. Otherwise the generator and the oscilloscope
    // must see the same simulated instruments: with separate sets, a frequency set on one side
    // would not reach the signal measured on the other.
    if (sims) EnregistreSimulateurs(*controleGenerateur, sims);
    TLiaisonGenerateur generateur(std::move(controleGenerateur),
                                  LitReglagesGenerateur(TFichierIni(NomFichierIni)), &log);
    // The order matters: the connection is opened, the generator identified, then its output
    // prepared, all before the oscilloscope is set up and the first point is taken.
    generateur.Ouvre(ressource);
    generateur.Identifie();
    generateur.PrepareSortie(p.amplitude);
    session.MiseEnPlace();

    Tgraphe g;
    // This setting is global, not a member of the graph, and is made before InitGrapheBode so that
    // the graph is prepared with the phase in degrees.
    AngleDegre = true;
    InitGrapheBode(g);
    // A .KV3 file carries the results in its page comment.
    g.CommentairePage = [&g] { return CommentaireResultats(g); };
    TSortieSerie ecrit(g, kurvanta, cible, sortie);
    ecrit.Debut();
    // SignalRecu is handed over as the stop condition and the last lambda writes the output as
    // points are recorded. An instrument error comes back in r.erreur rather than as an exception,
    // which lets Fin run before it is reported.
    const TResultatBalayage r =
        BalayageBode(tvc, session, log, generateur, p, g, SignalRecu, [&] { ecrit.Point(); });
    ecrit.Fin();
    // An instrument error is tested before the signal: when both occur, the run ends with the
    // error and exit code 1, not with 128 plus the signal number.
    if (!r.erreur.isEmpty())
        throw Erreur(Ondaxis::tr("Balayage interrompu après %1 point(s)%2 : %3")
                         .arg(g.NbrePoints)
                         .arg(g.NbrePoints > 0 ? Ondaxis::tr(", écrits") : QString())
                         .arg(r.erreur));
    // A signal also takes precedence over an empty diagram: a sweep stopped before its first point
    // returns the signal instead of throwing the message about missing points.
    const int signal = TArretSignaux::Recu();
    // A run that recorded nothing failed, whatever the file holds.
    if (const QString sans = MessageSansPoint(r); !sans.isEmpty() && signal == 0)
        throw Erreur(sans);
    // This count and the results below go to `erreurs`, because with "-" as the target `sortie`
    // carries the data and must hold nothing else.
    if (r.refuses > 0)
        Ecrit(erreurs, Ondaxis::tr("ondaxis : %1 point(s) refusé(s).").arg(r.refuses));
    // What the diagram tells, one result a line, named in the interface's
    // language (the file's comment keeps the French names).
    for (const QString& ligne : bode::LignesResultats(ResultatsBode(g), QChar('.'),
                                                      bode::NomsResultats::Interface))
        Ecrit(erreurs, ligne);
    if (signal != 0)
        Ecrit(erreurs,
              Ondaxis::tr("ondaxis : Balayage interrompu après %1 point(s), écrits dans %2")
                  .arg(g.NbrePoints)
                  .arg(ecrit.Nom()));
    return signal;
}

} // namespace

// Looks at the raw arguments without validating them; true means that the windows must not be
// opened. With --simulateur alone the answer is false, with --langue en --liste it is true because
// of --liste.
bool DemandeLigneCommande(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // The language goes with the windows as well.
        if (std::strcmp(a, "--langue") == 0) {
            // Skips the value too, so that it is not examined as an option. When --langue is the
            // last argument, the index passes argc and the loop simply ends.
            ++i;
            continue;
        }
        // The form with an equals sign holds its value in the same argument; 9 is the length of
        // the prefix, equals sign included.
        if (std::strncmp(a, "--langue=", 9) == 0) continue;
        // --simulateur is the other option that the windows accept. Unknown options count as a
        // command line too, so that ExecuteLigneCommande can report them on the error output.
        if (std::strncmp(a, "--", 2) == 0 && std::strcmp(a, "--simulateur") != 0) return true;
        if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "-?") == 0 || std::strcmp(a, "-help") == 0)
            return true;
    }
    return false;
}

int ExecuteLigneCommande(const QStringList& arguments, FILE* sortie, FILE* erreurs) {
    QCommandLineParser p;
    // Makes -help one long name; by default the parser would split it into the short options h, e,
    // l and p.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption liste(QStringLiteral("liste"));
    const QCommandLineOption identite(QStringLiteral("identite"));
    const QCommandLineOption lire(QStringLiteral("lire"), {}, QStringLiteral("FICHIER"));
    const QCommandLineOption unePeriode(QStringLiteral("une-periode"));
    const QCommandLineOption mesure(QStringLiteral("mesure"), {}, QStringLiteral("TYPE"));
    // The default makes value() return 1 even when the option is absent, so isSet is what tells a
    // requested channel from the default one.
    const QCommandLineOption voie(QStringLiteral("voie"), {}, QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption ressource(QStringLiteral("ressource"), {}, QStringLiteral("R"));
    const QCommandLineOption simulateur(QStringLiteral("simulateur"));
    const QCommandLineOption delai(QStringLiteral("delai"), {}, QStringLiteral("S"));
    const QCommandLineOption journal(QStringLiteral("journal"), {}, QStringLiteral("FICHIER"));
    const QCommandLineOption langue(QStringLiteral("langue"), {}, QStringLiteral("LANGUE"));
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    const QCommandLineOption serie(QStringLiteral("serie"), {}, QStringLiteral("FICHIER"));
    const QCommandLineOption points(QStringLiteral("points"), {}, QStringLiteral("N"));
    const QCommandLineOption intervalle(QStringLiteral("intervalle"), {}, QStringLiteral("S"));
    const QCommandLineOption bode(QStringLiteral("bode"), {}, QStringLiteral("FICHIER"));
    const QCommandLineOption generateur(QStringLiteral("generateur"), {}, QStringLiteral("R"));
    const QCommandLineOption de(QStringLiteral("de"), {}, QStringLiteral("F"));
    const QCommandLineOption a(QStringLiteral("a"), {}, QStringLiteral("F"));
    const QCommandLineOption parDecade(QStringLiteral("par-decade"), {}, QStringLiteral("N"));
    const QCommandLineOption amplitude(QStringLiteral("amplitude"), {}, QStringLiteral("V"));
    const QCommandLineOption stabilisation(QStringLiteral("stabilisation"), {},
                                           QStringLiteral("MS"));
    const QCommandLineOption moyenne(QStringLiteral("moyenne"), {}, QStringLiteral("N"));
    const QCommandLineOption aide(
        QStringList{QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("?")});
    p.addOptions({liste,      identite,  lire,       unePeriode, mesure,  serie,     points,
                  intervalle, bode,      generateur, de,         a,       parDecade, amplitude, stabilisation, moyenne,
                  voie,       ressource, simulateur, delai,      journal, format,    aide, langue});

    TDialoguesScript muet; // nothing may open a box here
    muet.imprime = true;
    FixeDialogues(&muet);
    // Puts the usual dialogues back on every way out, return or exception. Declared after `muet`,
    // it is destroyed before it, so the global pointer never outlives the object it designates.
    struct Retablit {
        ~Retablit() { FixeDialogues(nullptr); }
    } retablit;

    try {
        // parse, unlike process, reports a bad option to the caller instead of ending the program,
        // which keeps the messages and the exit code under control here.
        if (!p.parse(arguments)) {
            if (!p.unknownOptionNames().isEmpty())
                throw EUsage(Ondaxis::tr("Option inconnue : --%1 (voir --help).")
                                 .arg(p.unknownOptionNames().first()));
            throw EUsage(Ondaxis::tr("Option incorrecte (voir --help) : %1").arg(p.errorText()));
        }
        // The language itself was installed before (main.cpp).
        if (TLangue l; p.isSet(langue) && !LitLangue(p.value(langue), l))
            throw EUsage(Ondaxis::tr("Langue inconnue : %1 (fr ou en).").arg(p.value(langue)));
        // Answered before the combinations are checked, so --help works beside an incomplete
        // action, and before any settings or instrument are touched.
        if (p.isSet(aide)) {
            std::fputs(Ondaxis::tr(Aide).toUtf8().constData(), sortie);
            return 0;
        }
        if (!p.positionalArguments().isEmpty())
            throw EUsage(
                Ondaxis::tr("Argument inattendu : %1").arg(p.positionalArguments().first()));
        // Each option set counts for 1, so the sum must be exactly 1: no action gives 0, --liste
        // with --identite gives 2, and both are refused.
        const int nbActions = int(p.isSet(liste)) + int(p.isSet(identite)) + int(p.isSet(lire)) +
                              int(p.isSet(mesure)) + int(p.isSet(serie)) + int(p.isSet(bode));
        if (nbActions != 1)
            throw EUsage(
                Ondaxis::tr("Donnez une action et une seule : --liste, --identite, --lire, "
                            "--mesure, --serie ou --bode (voir --help)."));
        if (p.isSet(unePeriode) && !p.isSet(lire))
            throw EUsage(Ondaxis::tr("--une-periode ne s'emploie qu'avec --lire."));
        if (p.isSet(format) && !p.isSet(lire) && !p.isSet(serie) && !p.isSet(bode))
            throw EUsage(
                Ondaxis::tr("--format ne s'emploie qu'avec --lire, --serie ou --bode."));
        // Pointers let one loop test the seven options without copying them, and the first name of
        // each goes into the message.
        for (const QCommandLineOption* o :
             {&generateur, &de, &a, &parDecade, &amplitude, &stabilisation, &moyenne})
            if (p.isSet(*o) && !p.isSet(bode))
                throw EUsage(
                    Ondaxis::tr("--%1 ne s'emploie qu'avec --bode.").arg(o->names().first()));
        // Options that are not given leave the default values of the structure in place; only
        // --generateur, --de and --a are compulsory.
        TParametresBalayage balayage;
        if (p.isSet(bode)) {
            if (!p.isSet(generateur))
                throw EUsage(Ondaxis::tr("Indiquez le générateur avec --generateur."));
            if (!p.isSet(de) || !p.isSet(a))
                throw EUsage(Ondaxis::tr("Indiquez les fréquences avec --de et --a."));
            // Turns a conversion failure into a usage error that names the option, so a mistyped
            // number ends with code 2 rather than with the general code 1.
            const auto nombre = [&](const QCommandLineOption& o) {
                try {
                    return LitNombre(p.value(o));
                } catch (const EConvertError&) {
                    throw EUsage(Ondaxis::tr("--%1 : « %2 » n'est pas un nombre.")
                                     .arg(o.names().first(), p.value(o)));
                }
            };
            balayage.de = nombre(de);
            balayage.a = nombre(a);
            if (p.isSet(amplitude)) balayage.amplitude = nombre(amplitude);
            if (p.isSet(parDecade)) {
                bool entier = false;
                balayage.parDecade = p.value(parDecade).trimmed().toInt(&entier);
                // Text that is not an integer becomes 0, outside the range of 1 to 100 given in
                // the help, and VerifieParametres judges it with the other values below.
                if (!entier) balayage.parDecade = 0;
            }
            if (p.isSet(stabilisation)) {
                bool entier = false;
                balayage.attenteMs = p.value(stabilisation).trimmed().toInt(&entier);
                // Checked on the spot because the message quotes the text as typed, which could
                // not be recovered from the converted number.
                if (!entier || balayage.attenteMs < 0 || balayage.attenteMs > 600000)
                    throw EUsage(Ondaxis::tr("Stabilisation incorrecte : %1 (en millisecondes, "
                                             "de 0 à 600000).")
                                     .arg(p.value(stabilisation)));
            }
            if (p.isSet(moyenne)) {
                bool entier = false;
                balayage.moyenne = p.value(moyenne).trimmed().toInt(&entier);
                if (!entier) balayage.moyenne = 0;
            }
            // An empty text means that the parameters are accepted; otherwise the text is itself
            // the message shown.
            if (const QString erreur = VerifieParametres(balayage); !erreur.isEmpty())
                throw EUsage(erreur);
        }
        if ((p.isSet(points) || p.isSet(intervalle)) && !p.isSet(serie))
            throw EUsage(
                Ondaxis::tr("--points et --intervalle ne s'emploient qu'avec --serie."));
        if (p.isSet(serie) && !p.isSet(points))
            throw EUsage(Ondaxis::tr("Indiquez le nombre de points avec --points."));
        int nbPoints = 0;
        if (p.isSet(points)) {
            bool entier = false;
            nbPoints = p.value(points).trimmed().toInt(&entier);
            // The limit comes from the multimeter's own constant, so the message and the test stay
            // in step if it changes.
            if (!entier || nbPoints < 1 || nbPoints > PointsMaxiMultimetre)
                throw EUsage(Ondaxis::tr("Nombre de points incorrect : %1 (de 1 à %2).")
                                 .arg(p.value(points))
                                 .arg(PointsMaxiMultimetre));
        }
        int intervalleMs = 3000;
        if (p.isSet(intervalle)) {
            // The starting value is outside the accepted range, so a text that is not a number,
            // whose exception is swallowed below, is refused by the same test as a negative one.
            double s = -1;
            try {
                s = LitNombre(p.value(intervalle));
            } catch (const EConvertError&) {
            }
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused as well. Zero is accepted and means no pause.
            if (!(s >= 0 && s <= 86400))
                throw EUsage(Ondaxis::tr("Intervalle incorrect : %1 (en secondes, de 0 à "
                                         "86400).")
                                 .arg(p.value(intervalle)));
            // Rounded to the nearest millisecond: 1.5 s gives 1500. The largest value, 86400 s,
            // gives 86400000, which fits in an int.
            intervalleMs = static_cast<int>(std::lround(s * 1000));
        }
        if (p.isSet(voie) && !p.isSet(lire) && !p.isSet(mesure))
            throw EUsage(Ondaxis::tr("--voie ne s'emploie qu'avec --mesure ou --lire."));
        // Empty when --format is absent; the tests that use it check isSet first. Spaces and
        // capitals are tolerated, so KV3 is accepted.
        const QString formatDemande = p.value(format).trimmed().toLower();
        if (p.isSet(format) && formatDemande != QLatin1String("kv3") &&
            formatDemande != QLatin1String("tab"))
            throw EUsage(
                Ondaxis::tr("Format incorrect : %1 (kv3 ou tab).").arg(p.value(format)));
        // Refused here, before any connection, so that a mistyped measurement costs no exchange
        // with the instrument.
        if (p.isSet(mesure) && !TypeMesureNomme(p.value(mesure)))
            throw EUsage(
                Ondaxis::tr("Type de mesure inconnu : %1 (voir --help).").arg(p.value(mesure)));

        // Must run before NomFichierIni and RepertoireDonnees are used below.
        InitialiseEmplacement();
        TConfigControle config = LitConfigControle(NomFichierIni, p.isSet(simulateur));
        if (p.isSet(delai)) {
            double s = 0;
            try {
                s = LitNombre(p.value(delai));
            } catch (const EConvertError&) {
                s = -1;
            }
            // Zero is refused here, unlike for the interval, since the oscilloscope would have no
            // time to answer.
            if (!(s > 0 && s <= 3600))
                throw EUsage(Ondaxis::tr("Délai incorrect : %1 (en secondes, de 0 à 3600).")
                                 .arg(p.value(delai)));
            // A very small delay would round to 0: 0.0002 s gives 0.2 ms, brought up to 1 ms.
            config.delaiMs = std::max(1, static_cast<int>(std::lround(s * 1000)));
        }
        TTvc tvc(config);
        // Kept for --bode, which gives the same simulated instruments to the generator's control.
        const TSimulateurs sims = ActiveSimulateurs(tvc);

        // Handled before --ressource is required, as this search is what tells the user which
        // resource to give; no log is opened either.
        if (p.isSet(liste)) {
            tvc.SearchCriterion(0);
            const QVariant l = tvc.FindList();
            for (const QString& r : l.toStringList())
                Ecrit(sortie, r);
            return 0;
        }

        if (!p.isSet(ressource))
            throw EUsage(
                Ondaxis::tr("Indiquez l'oscilloscope avec --ressource (voir --liste)."));
        bool ok = false;
        // For the actions that do not take --voie the default of 1 passes this test, so the check
        // can be common to all of them.
        const int numVoie = p.value(voie).toInt(&ok);
        if (!ok || (numVoie != 1 && numVoie != 2))
            throw EUsage(Ondaxis::tr("Voie incorrecte : %1 (1 ou 2).").arg(p.value(voie)));

        // The log of the program with windows is left alone: this run
        // appends to its own, which is kept bounded (the one given with
        // --journal is the user's own file, left as it is).
        QString cheminJournal = p.value(journal);
        if (!p.isSet(journal)) {
            cheminJournal = RepertoireDonnees + QStringLiteral("Ondaxis-commande.txt");
            TourneJournal(cheminJournal, TailleJournalCommande);
        }
        TJournal log(cheminJournal);
        log.Ecrit(QStringLiteral("Ondaxis en ligne de commande, ") +
                  QDateTime::currentDateTime().toString(Qt::ISODate));
        // Built on the control and the log declared above it, and therefore destroyed before them.
        TSessionInstrument session(tvc, log);
        tvc.Descriptor(p.value(ressource));

        // Answered before the family is determined, so the raw identity can be read without any
        // family setting being involved.
        if (p.isSet(identite)) {
            const QString idn = IdentiteSansEntete(session.GetString(QStringLiteral("*IDN?")));
            // An empty answer is an error: the session's own explanation is preferred, and the
            // general message serves when it has none.
            if (idn.isEmpty())
                throw Erreur(session.DerniereErreur().isEmpty()
                                 ? Ondaxis::tr("L'oscilloscope ne répond pas à *IDN?.")
                                 : session.DerniereErreur());
            Ecrit(sortie, idn);
            return 0;
        }

        // The scope's family, from its identity or the settings.
        const TReglagesOscillo reglages = LitReglagesOscillo(NomFichierIni);
        if (!reglages.erreur.isEmpty()) throw Erreur(reglages.erreur);
        // The pair from the settings is fixed before Identifie, and both come before MiseEnPlace
        // and the measurements, which rely on the session being configured.
        session.FixePaire(reglages.paire);
        const QString identiteScope = session.Identifie(reglages.famille);

        session.MiseEnPlace();
        if (p.isSet(mesure)) {
            const double v =
                session.MesureVerifiee(numVoie, TMesureDemandee::De(p.value(mesure).trimmed()));
            // NaN stands for a measurement the oscilloscope cannot give. The word "erreur" still
            // goes to `sortie`, so a script reading one line per call gets one, and the exit code
            // 1 tells it apart from a value.
            if (std::isnan(v)) {
                Ecrit(sortie, QStringLiteral("erreur"));
                Ecrit(erreurs,
                      Ondaxis::tr("ondaxis : l'oscilloscope ne donne pas cette mesure."));
                return 1;
            }
            // The decimal separator is a point whatever the settings of the desktop, so that
            // scripts can read the number.
            Ecrit(sortie, FormatGeneral(v, 15, QChar('.')));
            return 0;
        }

        // A long run ends cleanly on a signal, with 128 + its number.
        if (p.isSet(bode)) {
            const TArretSignaux arret;
            const QString cible = p.value(bode);
            // --format decides when given, so essai.kv3 with tab is written as tab text. Otherwise
            // the extension decides, and "-", which has none, means tab text.
            const int signal =
                Bode(tvc, sims, session, log, balayage, p.value(generateur),
                     p.isSet(format) ? formatDemande == QLatin1String("kv3")
                                     : cible != QLatin1String("-") && EstFichierKurvanta(cible),
                     cible, sortie, erreurs);
            // SIGINT is signal 2 and gives 130, SIGTERM is 15 and gives 143; a sweep that reaches
            // its end gives 0.
            return signal != 0 ? 128 + signal : 0;
        }

        if (p.isSet(serie)) {
            // Lives until this block is left, so it covers the whole series, including the writing
            // of its last points.
            const TArretSignaux arret;
            const QString cible = p.value(serie);
            const int signal =
                Serie(session, log, nbPoints, intervalleMs,
                      p.isSet(format) ? formatDemande == QLatin1String("kv3")
                                      : cible != QLatin1String("-") && EstFichierKurvanta(cible),
                      cible, sortie, erreurs);
            return signal != 0 ? 128 + signal : 0;
        }

        // --lire
        const QString nomScope = session.Famille().Modele(identiteScope);
        TgrapheOsc graphe;
        // 0 asks for the displayed channels. The test on isSet is needed because the default of
        // --voie is 1: without it, a plain --lire would read CH1 alone.
        const int seuleVoie = p.isSet(voie) ? numVoie : 0;
        LitCourbesOscillo(session, graphe, {}, seuleVoie);
        // Tested before the general case so that the message names the channel asked for, even
        // when the other one is displayed.
        if (seuleVoie && !graphe.voie[static_cast<size_t>(seuleVoie)]->Active)
            throw Erreur(
                Ondaxis::tr("CH%1 n'est pas affichée sur l'oscilloscope.").arg(seuleVoie));
        if (!graphe.voie[1]->Active && !graphe.voie[2]->Active)
            throw Erreur(Ondaxis::tr("Aucune voie n'est affichée sur l'oscilloscope."));
        // Displayed channels do not guarantee samples; stopping here avoids writing a file with no
        // row and searching for a period in an empty curve.
        if (graphe.NbrePoints <= 0)
            throw Erreur(Ondaxis::tr("L'oscilloscope n'a envoyé aucune courbe."));
        if (p.isSet(unePeriode)) GardeUnePeriode(graphe);
        const QString cible = p.value(lire);
        const bool kurvanta = p.isSet(format)
                                  ? formatDemande == QLatin1String("kv3")
                                  : cible != QLatin1String("-") && EstFichierKurvanta(cible);
        // The whole content is prepared in memory before the target is touched, so an error while
        // formatting leaves an existing file as it was.
        const QByteArray octets = TexteDonneesOsc(
            kurvanta, {graphe.voie[0].get(), graphe.voie[1].get(), graphe.voie[2].get()},
            graphe.NbrePoints, nomScope);
        EcritResultat(cible, octets, sortie);
        return 0;
    } catch (const EUsage& e) {
        // EUsage derives from Erreur, so its handler must stay first; placed after the other, it
        // would never be reached and usage errors would end with code 1.
        Ecrit(erreurs, Message(e.texte()));
        return 2;
    } catch (const Erreur& e) {
        Ecrit(erreurs, Message(e.texte()));
        return 1;
    } catch (const std::exception& e) {
        // Exceptions from the libraries carry bytes in the local encoding, whereas Erreur holds a
        // text ready to display.
        Ecrit(erreurs, Message(QString::fromLocal8Bit(e.what())));
        return 1;
    }
}
