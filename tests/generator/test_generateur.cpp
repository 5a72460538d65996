// The function generator link against a scripted control: the command
// texts of each family, the choice of a family from the settings and from
// the identity (an oscilloscope or an unknown identity refused, the serial
// families tried first on a serial port at their baud rate), the checks
// that the generator followed (confirmation, acknowledgements, error
// queue), the numbers written whatever the locale, and a generator that
// does not answer.
//
// Replies in the form the makers' documents give them: the Keysight 33500B
// guide's empty error queue +0,"No error" and its -222,"Data out of range";
// the FeelTech protocol's bare 0x0a after a command (an empty line), its
// models from UMO ("FY6900-60M") and RMF read back in hertz ("1234.500000",
// or "12345" as owners' logs show it); the JDS6600 protocol's ":ok" after a
// write and its model number ":r00=60."; the FeelTech FY3200S protocol's
// model from a ("FY3224S") and its cf read-back in hundredths of a hertz
// ("cf0000000050" is 0.5 Hz). The hertz form of WMF is what users of
// FY6300 V2.3.2 and FY6900 units report ("WMF01234.000000" is 1234 Hz).

#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/nombres.h"
#include "generator/generateur.h"
#include "transport/transport.h"
#include "support/localefr.h"
#include "support/texteerreur.h"
#include "support/tvcscript.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

const QString Ressource = QStringLiteral("TCPIP0::192.168.1.30::5025::SOCKET");
const QString Serie = QStringLiteral("ASRL/dev/ttyUSB0::INSTR");
const QString Keysight = QStringLiteral("Keysight Technologies,33511B,MY52301234,4.03-1.19-2.00");
const QString PasDErreur = QStringLiteral("+0,\"No error\"");
const QString HorsLimites = QStringLiteral("-222,\"Data out of range\"");
const QString Familles = QStringLiteral("SCPI, BSWV, DG1000Z, FeelTech, JDS6600, FY3200");

// A scripted generator: *OPC? answers 1 and the error queries are empty,
// unless `script` (command -> reply) says otherwise.
struct Banc {
    TTvcScript* tvc;
    TLiaisonGenerateur generateur;
    Banc(const QVariantMap& script, TReglagesGenerateur reglages = {},
         const QString& ressource = Ressource, TJournal* journal = nullptr)
        : tvc(new TTvcScript),
          generateur(std::unique_ptr<TTvc>(tvc), std::move(reglages), journal) {
        tvc->reponses.insert(QStringLiteral("*OPC?"), QStringLiteral("1"));
        tvc->reponses.insert(QStringLiteral("*WAI;*OPC?"), QStringLiteral("1"));
        tvc->reponses.insert(QStringLiteral("SYST:ERR?"), PasDErreur);
        tvc->reponses.insert(QStringLiteral(":SYST:ERR?"), QStringLiteral("0,\"No error\""));
        for (auto it = script.cbegin(); it != script.cend(); ++it)
            tvc->reponses.insert(it.key(), it.value().toString());
        generateur.Ouvre(ressource);
    }
    explicit Banc(const QString& identite, TReglagesGenerateur reglages = {})
        : Banc(QVariantMap{{QStringLiteral("*IDN?"), identite}}, std::move(reglages)) {}
    // The baud rates the link set, in order.
    QVariantList vitesses() const {
        QVariantList l;
        for (const auto& [id, valeur] : tvc->attributsFixes)
            if (id == VI_ATTR_ASRL_BAUD) l << valeur;
        return l;
    }
};

// The settings file with these lines.
TFichierIni Ini(const QTemporaryDir& dossier, const QByteArray& texte) {
    const QString chemin = dossier.filePath(QStringLiteral("Ondaxis.ini"));
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(texte);
    f.close();
    return TFichierIni(chemin);
}

// What the common SCPI family sends to set up at 2 V peak, then at 1234.5 Hz.
QStringList SequenceScpi(const QString& prefixe = QString()) {
    const QString p = prefixe;
    return {p + "SYST:ERR?",
            p + "OUTP1:LOAD INF",
            p + "SOUR1:FUNC SIN",
            p + "SOUR1:VOLT:UNIT VPP",
            p + "SOUR1:VOLT 4",
            p + "SOUR1:VOLT:OFFS 0",
            p + "OUTP1 ON",
            "*OPC?",
            p + "SYST:ERR?",
            p + "SOUR1:FREQ 1234.5",
            "*OPC?",
            p + "SYST:ERR?"};
}

const QStringList SequenceBswv{
    "C1:OUTP LOAD,HZ", "C1:BSWV WVTP,SINE",  "C1:BSWV AMP,4", "C1:BSWV OFST,0", "C1:OUTP ON",
    "*OPC?",           "C1:BSWV FRQ,1234.5", "*OPC?"};

// The FeelTech acknowledges each command with an empty line, and reads
// the frequency back in hertz; the JDS6600 acknowledges with :ok, its
// commands ending in CR LF.
QVariantMap AcquittementsFeelTech() {
    QVariantMap m;
    for (const char* c :
         {"WMW00", "WMA4.0000", "WMO0", "WMN1", "WMF00001234500000", "WMF00001234.500000"})
        m.insert(QLatin1String(c), QString());
    m.insert(QStringLiteral("RMF"), QStringLiteral("1234.500000"));
    return m;
}
QVariantMap AcquittementsJds() {
    QVariantMap m;
    for (const char* c :
         {":w21=0.\r", ":w25=4000.\r", ":w27=1000.\r", ":w20=1,0.\r", ":w23=123450,0.\r"})
        m.insert(QLatin1String(c), QStringLiteral(":ok"));
    return m;
}
// The models documented with the µHz integer (FY6600, FY6800), and those
// that read it in hertz (FY6300, FY6900, FY8300).
const QStringList SequenceFeelTech{"WMW00", "WMA4.0000",         "WMO0",
                                   "WMN1",  "WMF00001234500000", "RMF"};
const QStringList SequenceFeelTechHz{"WMW00", "WMA4.0000",          "WMO0",
                                     "WMN1",  "WMF00001234.500000", "RMF"};
// The FY3200S: no acknowledgement, cf read back in hundredths of a hertz.
const QStringList SequenceFy3200{"bw0", "ba4.00", "bo0.0", "bf123450", "cf"};
const QStringList QuestionsSerie{"UMO", ":r00=0.\r", "a"};
const QStringList SequenceJds{":w21=0.\r", ":w25=4000.\r", ":w27=1000.\r", ":w20=1,0.\r",
                              ":w23=123450,0.\r"};

QVariantMap Plus(QVariantMap a, const QVariantMap& b) {
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

} // namespace

class TestGenerateur : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dossier_;

private slots:
    void init() { FixeSeparateurDecimal(QLatin1Char('.')); }

    // ------------------------------------------------------------ families

    // What goes to the generator for one set-up at 2 V peak and one
    // frequency, by family, and the baud rates set on a serial port.
    void commandesDesFamilles_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("ressource");
        QTest::addColumn<QVariantMap>("script");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QStringList>("ecrits");
        QTest::addColumn<QVariantList>("vitesses");
        const auto idn = [](const QString& identite) {
            return QVariantMap{{QStringLiteral("*IDN?"), identite}};
        };
        const QStringList scpi = QStringList{"*IDN?"} + SequenceScpi();
        const QStringList bswv = QStringList{"*IDN?"} + SequenceBswv;
        QTest::newRow("Keysight : SCPI")
            << QByteArray() << Ressource << idn(Keysight) << "SCPI" << scpi << QVariantList();
        QTest::newRow("générateur simulé : SCPI")
            << QByteArray() << Ressource << idn("ONDAXIS,GBF-SIM,G000001,1.0") << "SCPI" << scpi
            << QVariantList();
        QTest::newRow("Siglent : BSWV")
            << QByteArray() << Ressource << idn("Siglent Technologies,SDG1032X,SDG1X,1.01")
            << "BSWV" << bswv << QVariantList();
        QTest::newRow("SDG en minuscules : BSWV")
            << QByteArray() << Ressource << idn("x,sdg2042x,1,1") << "BSWV" << bswv
            << QVariantList();
        QTest::newRow("Rigol : DG1000Z")
            << QByteArray() << Ressource
            << idn("Rigol Technologies,DG1062Z,DG1ZA000000001,00.01.14") << "DG1000Z"
            << QStringList{"*IDN?"} + QStringList{":SYST:ERR?",      ":OUTP1:LOAD INF",
                                                  ":SOUR1:FUNC SIN", ":SOUR1:VOLT:UNIT VPP",
                                                  ":SOUR1:VOLT 4",   ":SOUR1:VOLT:OFFS 0",
                                                  ":OUTP1 ON",       "*OPC?",
                                                  ":SYST:ERR?",      ":SOUR1:FREQ 1234.5",
                                                  "*OPC?",           ":SYST:ERR?"}
            << QVariantList();
        QTest::newRow("imposée par les réglages")
            << QByteArray("[Generateur]\nFamille=bswv\n") << Ressource << idn(Keysight) << "BSWV"
            << bswv << QVariantList();
        QTest::newRow("inconnue, famille imposée")
            << QByteArray("[Generateur]\nFamille=SCPI\n") << Ressource << idn("ACME,GBF 1,0,1")
            << "SCPI" << scpi << QVariantList();
        QTest::newRow("auto") << QByteArray("[Generateur]\nFamille=Auto\n") << Ressource
                              << idn("Siglent,SDG1032X,1,1") << "BSWV" << bswv << QVariantList();
        // A settings file written before the load, unit, offset and error
        // keys existed: its family sends what it always sent.
        QTest::newRow("modèle libre d'un ancien fichier")
            << QByteArray("[Generateur.Acme]\nIdentite=ACME; Foo\nForme=FUNC SIN\n"
                          "Amplitude=AMPL {vc} VP\nSortie=\nFrequence=FREQ {f} HZ; OUT ON\n"
                          "Confirmation=\n")
            << Ressource << idn("ACME,GBF 1,0,1") << "Acme"
            << QStringList{"*IDN?", "FUNC SIN", "AMPL 2 VP", "FREQ 1234.5 HZ; OUT ON"}
            << QVariantList();
        QTest::newRow("famille intégrée retouchée")
            << QByteArray("[generateur.scpi]\nFrequence=SOUR2:FREQ {F}\nConfirmation=*WAI;*OPC?\n"
                          "Erreurs=\n")
            << Ressource << idn("Keysight,33522B,1,1") << "SCPI"
            << QStringList{"*IDN?",
                           "OUTP1:LOAD INF",
                           "SOUR1:FUNC SIN",
                           "SOUR1:VOLT:UNIT VPP",
                           "SOUR1:VOLT 4",
                           "SOUR1:VOLT:OFFS 0",
                           "OUTP1 ON",
                           "*WAI;*OPC?",
                           "SOUR2:FREQ 1234.5",
                           "*WAI;*OPC?"}
            << QVariantList();
        QTest::newRow("le fichier passe avant")
            << QByteArray("[Generateur.Maison]\nIdentite=SDG1032X\nFrequence=F {f}\n") << Ressource
            << idn("Siglent,SDG1032X,1,1") << "Maison" << QStringList{"*IDN?", "F 1234.5"}
            << QVariantList();
        QTest::newRow("FeelTech FY6900 sur port série")
            << QByteArray() << Serie << Plus(AcquittementsFeelTech(), {{"UMO", "FY6900-60M"}})
            << "FeelTech" << QStringList{"UMO"} + SequenceFeelTechHz << QVariantList{115200};
        QTest::newRow("FeelTech FY6300")
            << QByteArray() << Serie << Plus(AcquittementsFeelTech(), {{"UMO", "FY6300-50M"}})
            << "FeelTech" << QStringList{"UMO"} + SequenceFeelTechHz << QVariantList{115200};
        QTest::newRow("FeelTech FY8300")
            << QByteArray() << Serie << Plus(AcquittementsFeelTech(), {{"UMO", "FY8300-60M"}})
            << "FeelTech" << QStringList{"UMO"} + SequenceFeelTechHz << QVariantList{115200};
        QTest::newRow("FeelTech FY6800")
            << QByteArray() << Serie << Plus(AcquittementsFeelTech(), {{"UMO", "FY6800-60M"}})
            << "FeelTech" << QStringList{"UMO"} + SequenceFeelTech << QVariantList{115200};
        QTest::newRow("FeelTech FY6600, relu en hertz entiers")
            << QByteArray() << Serie
            << Plus(AcquittementsFeelTech(), {{"UMO", "FY6600-30M"}, {"RMF", "1234"}}) << "FeelTech"
            << QStringList{"UMO"} + SequenceFeelTech << QVariantList{115200};
        QTest::newRow("FeelTech à 9600 bauds")
            << QByteArray("[Generateur.FeelTech]\nVitesse=9600\n") << Serie
            << Plus(AcquittementsFeelTech(), {{"UMO", "FY6800-60M"}}) << "FeelTech"
            << QStringList{"UMO"} + SequenceFeelTech << QVariantList{9600};
        // The settings may give a model's form of the frequency.
        QTest::newRow("FeelTech : forme des réglages")
            << QByteArray("[Generateur.FeelTech]\nModelesAutreFrequence=FY6800\n") << Serie
            << Plus(AcquittementsFeelTech(), {{"UMO", "FY6800-60M"}}) << "FeelTech"
            << QStringList{"UMO"} + SequenceFeelTechHz << QVariantList{115200};
        // The serial families' queries unanswered, the FY3200S's a at 9600
        // bauds gets its model.
        QTest::newRow("FeelTech FY3224S")
            << QByteArray() << Serie << QVariantMap{{"a", "FY3224S"}, {"cf", "cf0000123450"}}
            << "FY3200" << QuestionsSerie + SequenceFy3200 << QVariantList{115200, 115200, 9600};
        QTest::newRow("FeelTech FY3206S")
            << QByteArray() << Serie << QVariantMap{{"a", "FY3206S"}, {"cf", "cf0000123450"}}
            << "FY3200" << QuestionsSerie + SequenceFy3200 << QVariantList{115200, 115200, 9600};
        // The FeelTech query gets no reply: the JDS6600's is tried next.
        QTest::newRow("JDS6600 sur port série")
            << QByteArray() << Serie << Plus(AcquittementsJds(), {{":r00=0.\r", ":r00=60."}})
            << "JDS6600" << QStringList{"UMO", ":r00=0.\r"} + SequenceJds
            << QVariantList{115200, 115200};
        // A SCPI generator on an RS-232 port: *IDN? at 9600 bauds, once the
        // serial families' queries went unanswered.
        QTest::newRow("SCPI sur port série")
            << QByteArray() << Serie << idn("Agilent Technologies,33220A,MY44012345,2.02-2.02-22-2")
            << "SCPI" << QuestionsSerie + QStringList{"*IDN?"} + SequenceScpi()
            << QVariantList{115200, 115200, 9600, 9600};
        // A family of the settings for another serial generator: its own
        // query, line end, acknowledgement and confirmation.
        QTest::newRow("famille série libre")
            << QByteArray("[Generateur.Gbf]\nIdentification=ID?\nIdentite=MAISON\n"
                          "Vitesse=57600\nFinLigne=crlf\nAcquittement=\"OK\"\n"
                          "Amplitude=A{mvpp}\nFrequence=F{chz}\nConfirmation=Q?\n"
                          "ConfirmationAttendue=\"PRET\"\n")
            << Serie
            << QVariantMap{{"ID?\r", "MAISON GBF 2"},
                           {"A4000\r", "OK"},
                           {"F123450\r", "OK"},
                           {"Q?\r", "PRET"}}
            << "Gbf" << QStringList{"ID?\r", "A4000\r", "Q?\r", "F123450\r", "Q?\r"}
            << QVariantList{57600};
    }
    void commandesDesFamilles() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, ressource);
        QFETCH(QVariantMap, script);
        QFETCH(QString, famille);
        QFETCH(QStringList, ecrits);
        QFETCH(QVariantList, vitesses);
        Banc banc(script, LitReglagesGenerateur(Ini(dossier_, ini)), ressource);
        const QString identite = banc.generateur.Identifie();
        QCOMPARE(banc.generateur.Famille().nom, famille);
        banc.generateur.PrepareSortie(2.0);
        banc.generateur.FixeFrequence(1234.5);
        QCOMPARE(banc.tvc->ecrits, ecrits);
        QCOMPARE(banc.tvc->descripteur, ressource);
        QCOMPARE(banc.vitesses(), vitesses);
        QCOMPARE(banc.generateur.Identite(), identite);
        QVERIFY(!identite.isEmpty());
    }

    // Without any section, the built-in families in their order.
    void famillesIntegrees() {
        const TReglagesGenerateur r = LitReglagesGenerateur(Ini(dossier_, "[General]\nX=1\n"));
        QVERIFY(r.famille.isEmpty());
        QStringList noms;
        for (const TFamilleGenerateur& f : r.familles)
            noms << f.nom;
        QCOMPARE(noms, (QStringList{"SCPI", "BSWV", "DG1000Z", "FeelTech", "JDS6600", "FY3200"}));
        const TReglagesGenerateur m = LitReglagesGenerateur(
            Ini(dossier_, "[Generateur.Zeta]\nFrequence=F {f}\n[Generateur.BSWV]\nSortie=\n"));
        noms.clear();
        for (const TFamilleGenerateur& f : m.familles)
            noms << f.nom;
        QCOMPARE(noms,
                 (QStringList{"Zeta", "BSWV", "SCPI", "DG1000Z", "FeelTech", "JDS6600", "FY3200"}));
        QCOMPARE(m.familles[1].sortie, QString());
        QCOMPARE(m.familles[1].frequence, QStringLiteral("C1:BSWV FRQ,{f}"));
        QCOMPARE(m.familles[1].charge, QStringLiteral("C1:OUTP LOAD,HZ"));
        // A new family starts from the defaults of a SCPI instrument.
        const TFamilleGenerateur& zeta = m.familles[0];
        QCOMPARE(zeta.identification, QStringLiteral("*IDN?"));
        QCOMPARE(zeta.confirmationAttendue, QStringLiteral("1"));
        QCOMPARE(zeta.vitesse, 0);
        QCOMPARE(zeta.finLigne, QStringLiteral("LF"));
        QVERIFY(!zeta.acquittement);
        QVERIFY(zeta.erreurs.isEmpty() && zeta.charge.isEmpty() && zeta.decalage.isEmpty());
    }

    // Acknowledgements and expected replies may be quoted: "" is an empty
    // line, blanks kept; an empty value is no acknowledgement at all.
    void acquittementsLus_data() {
        QTest::addColumn<QByteArray>("valeur");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("texte");
        QTest::newRow("ligne vide") << QByteArray("\"\"") << true << "";
        QTest::newRow("texte") << QByteArray(":ok") << true << ":ok";
        QTest::newRow("texte entre guillemets") << QByteArray("\" OK \"") << true << " OK ";
        QTest::newRow("aucun") << QByteArray("") << false << "";
    }
    void acquittementsLus() {
        QFETCH(QByteArray, valeur);
        QFETCH(bool, present);
        QFETCH(QString, texte);
        const TReglagesGenerateur r = LitReglagesGenerateur(
            Ini(dossier_, "[Generateur.JDS6600]\nAcquittement=" + valeur + "\n"));
        QCOMPARE(r.familles[0].nom, QStringLiteral("JDS6600"));
        QCOMPARE(bool(r.familles[0].acquittement), present);
        if (present) QCOMPARE(*r.familles[0].acquittement, texte);
    }

    // The commented example settings file shows the built-in families as
    // they are: its commented sections, read as settings, give them again.
    void exempleDocumente() {
        QFile exemple(QStringLiteral(ONDAXIS_FIXTURES) +
                      QStringLiteral("/../../contrib/Ondaxis.ini"));
        QVERIFY(exemple.open(QIODevice::ReadOnly));
        const std::vector<TFamilleGenerateur> integrees = FamillesGenerateurIntegrees();
        QStringList titres;
        for (const TFamilleGenerateur& f : integrees)
            titres << ";[Generateur." + f.nom + "]";
        QByteArray sections;
        bool dedans = false;
        for (const QByteArray& ligne : exemple.readAll().split('\n')) {
            const QByteArray t = ligne.trimmed();
            if (t.startsWith(";["))
                dedans = titres.contains(QString::fromUtf8(t));
            else if (t == ";" || !t.startsWith(";"))
                dedans = false;
            if (dedans) sections += t.mid(1) + '\n';
        }
        const TFichierIni ini = Ini(dossier_, sections);
        for (const TFamilleGenerateur& f : integrees)
            QCOMPARE(ini.ReadSection("Generateur." + f.nom), (QStringList{"Identite",
                                                                          "MotifIdentite",
                                                                          "Identification",
                                                                          "Vitesse",
                                                                          "BitsArret",
                                                                          "FinLigne",
                                                                          "Acquittement",
                                                                          "Charge",
                                                                          "Forme",
                                                                          "Unite",
                                                                          "Amplitude",
                                                                          "Decalage",
                                                                          "Sortie",
                                                                          "Frequence",
                                                                          "ModelesAutreFrequence",
                                                                          "AutreFrequence",
                                                                          "Relecture",
                                                                          "EchelleRelecture",
                                                                          "Confirmation",
                                                                          "ConfirmationAttendue",
                                                                          "Erreurs"}));
        const TReglagesGenerateur r = LitReglagesGenerateur(ini);
        QCOMPARE(r.familles.size(), integrees.size());
        for (size_t i = 0; i < integrees.size(); ++i) {
            const TFamilleGenerateur& d = r.familles[i];
            const TFamilleGenerateur& f = integrees[i];
            QCOMPARE(d.nom, f.nom);
            QCOMPARE(d.identites, f.identites);
            QCOMPARE(d.motifIdentite, f.motifIdentite);
            QCOMPARE(d.identification, f.identification);
            QCOMPARE(d.vitesse, f.vitesse);
            QCOMPARE(d.bitsArret, f.bitsArret);
            QCOMPARE(d.finLigne, f.finLigne);
            QCOMPARE(d.acquittement, f.acquittement);
            QCOMPARE(d.charge, f.charge);
            QCOMPARE(d.forme, f.forme);
            QCOMPARE(d.unite, f.unite);
            QCOMPARE(d.amplitude, f.amplitude);
            QCOMPARE(d.decalage, f.decalage);
            QCOMPARE(d.sortie, f.sortie);
            QCOMPARE(d.frequence, f.frequence);
            QCOMPARE(d.modelesAutreFrequence, f.modelesAutreFrequence);
            QCOMPARE(d.autreFrequence, f.autreFrequence);
            QCOMPARE(d.relecture, f.relecture);
            QCOMPARE(d.echelleRelecture, f.echelleRelecture);
            QCOMPARE(d.confirmation, f.confirmation);
            QCOMPARE(d.confirmationAttendue, f.confirmationAttendue);
            QCOMPARE(d.erreurs, f.erreurs);
        }
    }

    // A template as sent: placeholders in any case, numbers with a point,
    // ten significant digits or the decimals asked, integer units rounded.
    void modeles_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QString>("texte");
        QTest::newRow("fréquence entière")
            << "SOUR1:FREQ {f}" << 1000.0 << 1.0 << "SOUR1:FREQ 1000";
        QTest::newRow("pas logarithmique")
            << "FRQ,{f}" << 12.589254117941673 << 1.0 << "FRQ,12.58925412";
        QTest::newRow("grande fréquence") << "F {f}" << 25e6 << 1.0 << "F 25000000";
        QTest::newRow("petite fréquence") << "F {f}" << 1e-4 << 1.0 << "F 0.0001";
        QTest::newRow("très petite fréquence") << "F {f}" << 2.5e-6 << 1.0 << "F 2.5E-6";
        QTest::newRow("crête à crête") << "VOLT {vpp}" << 1.0 << 0.25 << "VOLT 0.5";
        QTest::newRow("crête") << "AMPL {VC}" << 1.0 << 0.25 << "AMPL 0.25";
        QTest::newRow("deux valeurs") << "APPL:SIN { f },{Vpp}" << 50.0 << 1.5 << "APPL:SIN 50,3";
        QTest::newRow("sans valeur") << "OUTP ON" << 1.0 << 1.0 << "OUTP ON";
        QTest::newRow("accolade seule") << "X {f" << 1.0 << 1.0 << "X {f";
        QTest::newRow("décimales") << "WMA{vpp:4}" << 1.0 << 1.25 << "WMA2.5000";
        QTest::newRow("décimales de la fréquence")
            << "WMF{f:6}" << 12.589254117941673 << 1.0 << "WMF12.589254";
        QTest::newRow("aucune décimale") << "V{vc:0}" << 1.0 << 2.6 << "V3";
        QTest::newRow("microhertz") << "WMF{uhz}" << 1234.5 << 1.0 << "WMF00001234500000";
        QTest::newRow("microhertz, 60 MHz") << "WMF{uhz}" << 60e6 << 1.0 << "WMF60000000000000";
        QTest::newRow("microhertz, plus de 14 chiffres")
            << "WMF{uhz}" << 1e9 << 1.0 << "WMF1000000000000000";
        QTest::newRow("centièmes de hertz") << ":w23={chz},0." << 257.86 << 1.0 << ":w23=25786,0.";
        // Rounding of the integer units: exactly half a unit is the
        // smallest value that still gives 1.
        QTest::newRow("centièmes : un demi") << "{chz}" << 0.005 << 1.0 << "1";
        QTest::newRow("microhertz : un demi") << "{uhz}" << 0.5e-6 << 1.0 << "00000000000001";
        QTest::newRow("millivolts") << ":w25={mvpp}." << 1.0 << 2.0 << ":w25=4000.";
        QTest::newRow("hertz") << "WMF{hz}" << 1234.5 << 1.0 << "WMF00001234.500000";
        QTest::newRow("hertz, 60 MHz") << "WMF{hz}" << 60e6 << 1.0 << "WMF60000000.000000";
        QTest::newRow("hertz, plus de 8 chiffres")
            << "WMF{hz}" << 150e6 << 1.0 << "WMF150000000.000000";
        QTest::newRow("hertz : un demi µHz") << "{hz}" << 0.5e-6 << 1.0 << "00000000.000001";
        QTest::newRow("hertz : pas logarithmique")
            << "{hz}" << 12.589254117941675 << 1.0 << "00000012.589254";
        QTest::newRow("millivolts arrondis") << "{mvpp}" << 1.0 << 0.00025 << "1";
    }
    void modeles() {
        QFETCH(QString, modele);
        QFETCH(double, frequence);
        QFETCH(double, amplitude);
        QFETCH(QString, texte);
        QCOMPARE(CommandeGenerateur(modele, frequence, amplitude), texte);
    }

    // Under a French desktop (comma separator, French C library), the
    // commands still carry a point.
    void sousLocaleFrancaise() {
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        FixeSeparateurDecimal(QLatin1Char(','));
        Banc banc(Keysight);
        banc.generateur.PrepareSortie(0.75);
        banc.generateur.FixeFrequence(1584.8931924611134);
        QCOMPARE(banc.tvc->ecrits.mid(5, 1), QStringList{"SOUR1:VOLT 1.5"});
        QCOMPARE(banc.tvc->ecrits.mid(10, 1), QStringList{"SOUR1:FREQ 1584.893192"});
        QCOMPARE(CommandeGenerateur(QStringLiteral("WMA{vpp:4} WMF{f:3}"), 0.5, 0.75),
                 QStringLiteral("WMA1.5000 WMF0.500"));
    }

    void modelesRefuses_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<bool>("frequenceConnue");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<QString>("message");
        const QString connus = QStringLiteral(
            " ; {f}, {uhz}, {hz}, {chz}, {vpp}, {vc} et {mvpp} sont reconnus, {f:N}, {vpp:N} et "
            "{vc:N} pour N décimales).");
        QTest::newRow("inconnu") << "FREQ {khz}" << true << 1.0
                                 << "Commande de générateur incorrecte : « FREQ {khz} » ({khz} "
                                    "inconnu" +
                                        connus;
        QTest::newRow("décimales d'une unité entière")
            << "WMF{uhz:3}" << true << 1.0
            << "Commande de générateur incorrecte : « WMF{uhz:3} » ({uhz:3} inconnu" + connus;
        QTest::newRow("trop de décimales")
            << "F{f:10}" << true << 1.0
            << "Commande de générateur incorrecte : « F{f:10} » ({f:10} inconnu" + connus;
        QTest::newRow("pas encore de valeur")
            << "VOLT {vpp} AT {f}" << false << 1.0
            << "Commande de générateur incorrecte : « VOLT {vpp} AT {f} » ({f} n'a pas encore "
               "de valeur quand elle est envoyée).";
        // Just under half a unit: the generator would get 0.
        QTest::newRow("centièmes : moins d'un demi")
            << ":w23={chz},0." << true << 0.0049
            << "Valeur trop petite pour la commande de générateur « :w23={chz},0. » : 0.0049 "
               "donne {chz} = 0.";
        QTest::newRow("microhertz : moins d'un demi")
            << "WMF{uhz}" << true << 0.4e-6
            << "Valeur trop petite pour la commande de générateur « WMF{uhz} » : 4E-7 donne "
               "{uhz} = 0.";
        QTest::newRow("hertz : moins d'un demi µHz")
            << "WMF{hz}" << true << 0.4e-6
            << "Valeur trop petite pour la commande de générateur « WMF{hz} » : 4E-7 donne "
               "{hz} = 0.";
        QTest::newRow("hertz : trop grande") << "WMF{hz}" << true << 2e12
                                             << "Valeur trop grande pour la commande de "
                                                "générateur « WMF{hz} » : 2E12.";
        QTest::newRow("trop grande") << "WMF{uhz}" << true << 2e12
                                     << "Valeur trop grande pour la commande de générateur "
                                        "« WMF{uhz} » : 2E12.";
    }
    void modelesRefuses() {
        QFETCH(QString, modele);
        QFETCH(bool, frequenceConnue);
        QFETCH(double, frequence);
        QFETCH(QString, message);
        const std::optional<double> f =
            frequenceConnue ? std::optional<double>(frequence) : std::nullopt;
        QCOMPARE(TexteErreur([&] { CommandeGenerateur(modele, f, 1.0); }), message);
    }

    // Settings that cannot be used stop at the identification, before any
    // command is sent.
    void famillesRefusees_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("ecrits");
        QTest::newRow("famille inconnue")
            << QByteArray("[Generateur]\nFamille=Rigol\n[Generateur.Acme]\nFrequence=F {f}\n")
            << "Famille de générateur inconnue : « Rigol » (familles connues : Acme, " + Familles +
                   ")."
            << QStringList();
        QTest::newRow("fréquence sans {f}")
            << QByteArray("[Generateur]\nFamille=Acme\n[Generateur.Acme]\nFrequence=FREQ 1000\n")
            << "Famille de générateur « Acme » : la commande Frequence doit contenir la "
               "fréquence ({f}, {uhz}, {hz} ou {chz})."
            << QStringList();
        QTest::newRow("famille sans fréquence")
            << QByteArray("[Generateur.Acme]\nIdentite=ACME\n")
            << "Famille de générateur « Acme » : la commande Frequence doit contenir la "
               "fréquence ({f}, {uhz}, {hz} ou {chz})."
            << QStringList{"*IDN?"};
        QTest::newRow("nom inconnu dans la charge")
            << QByteArray("[Generateur.SCPI]\nIdentite=ACME\nCharge=OUTP{canal}:LOAD INF\n")
            << "Commande de générateur incorrecte : « OUTP{canal}:LOAD INF » ({canal} inconnu ; "
               "{f}, {uhz}, {hz}, {chz}, {vpp}, {vc} et {mvpp} sont reconnus, {f:N}, {vpp:N} et "
               "{vc:N} pour N décimales)."
            << QStringList{"*IDN?"};
        QTest::newRow("vitesse illisible")
            << QByteArray("[Generateur]\nFamille=FeelTech\n[Generateur.FeelTech]\n"
                          "Vitesse=rapide\n")
            << "Famille de générateur « FeelTech » : la clé Vitesse doit donner un nombre entier "
               "de bauds, par exemple 115200."
            << QStringList();
        QTest::newRow("fin de ligne inconnue")
            << QByteArray("[Generateur]\nFamille=JDS6600\n[Generateur.JDS6600]\nFinLigne=CR\n")
            << "Famille de générateur « JDS6600 » : la clé FinLigne vaut LF ou CRLF, et non "
               "« CR »."
            << QStringList();
    }
    void famillesRefusees() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, message);
        QFETCH(QStringList, ecrits);
        Banc banc(QStringLiteral("ACME,GBF,1,1"), LitReglagesGenerateur(Ini(dossier_, ini)));
        QCOMPARE(TexteErreur([&] { banc.generateur.PrepareSortie(1.0); }), message);
        QCOMPARE(banc.tvc->ecrits, ecrits);
    }

    // Amplitude and frequency must be positive: zero is refused, the
    // smallest positive value goes out.
    void valeursRefusees_data() {
        QTest::addColumn<bool>("frequence");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("message");
        const QString a = QStringLiteral("Amplitude du générateur incorrecte : une valeur "
                                         "positive, en volts crête, est attendue.");
        const QString f = QStringLiteral("Fréquence du générateur incorrecte : une valeur "
                                         "positive, en hertz, est attendue.");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("amplitude nulle") << false << 0.0 << a;
        QTest::newRow("amplitude minuscule") << false << 1e-300 << QString();
        QTest::newRow("amplitude négative") << false << -1.0 << a;
        QTest::newRow("amplitude NaN") << false << nan << a;
        QTest::newRow("fréquence nulle") << true << 0.0 << f;
        QTest::newRow("fréquence minuscule") << true << 1e-300 << QString();
        QTest::newRow("fréquence infinie") << true << inf << f;
    }
    void valeursRefusees() {
        QFETCH(bool, frequence);
        QFETCH(double, valeur);
        QFETCH(QString, message);
        Banc banc(QStringLiteral("ACME,GBF,1,1"),
                  LitReglagesGenerateur(Ini(dossier_, "[Generateur]\nFamille=SCPI\n")));
        const QString texte = TexteErreur([&] {
            if (frequence)
                banc.generateur.FixeFrequence(valeur);
            else
                banc.generateur.PrepareSortie(valeur);
        });
        QCOMPARE(texte, message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        // Nothing at all is sent for a refused value.
        QCOMPARE(banc.tvc->ecrits.isEmpty(), !message.isEmpty());
    }

    // ------------------------------------------------------------ identity

    void oscilloscopes_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<bool>("oscilloscope");
        QTest::newRow("TDS simulé") << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11" << true;
        QTest::newRow("TBS") << "TEKTRONIX,TBS 1052B,C010101,CF:91.1CT FV:v4.0" << true;
        QTest::newRow("Rigol DS1054Z") << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA1234,00.04.04" << true;
        QTest::newRow("Siglent SDS") << "Siglent Technologies,SDS1202X-E,SDSMMEBQ1,1.3.26" << true;
        QTest::newRow("Keysight DSO-X") << "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN5,01.10" << true;
        QTest::newRow("Keysight MSO-X") << "KEYSIGHT TECHNOLOGIES,MSO-X 2024A,MY5,02.50" << true;
        QTest::newRow("Keysight EDUX") << "KEYSIGHT TECHNOLOGIES,EDUX1052A,CN6,01.20" << true;
        QTest::newRow("Keysight 33511B") << Keysight << false;
        QTest::newRow("Siglent SDG") << "Siglent Technologies,SDG1032X,SDG1X,1.01" << false;
        QTest::newRow("Rigol DG1062Z") << "Rigol Technologies,DG1062Z,DG1ZA0001,00.01.14" << false;
        QTest::newRow("TDS hors du modèle") << "ACME,GBF 1,TDS123,1" << false;
        QTest::newRow("FeelTech") << "FY6900-60M" << false;
        QTest::newRow("JDS6600") << ":r00=60." << false;
    }
    void oscilloscopes() {
        QFETCH(QString, identite);
        QFETCH(bool, oscilloscope);
        QCOMPARE(IdentiteOscilloscope(identite), oscilloscope);
    }

    // A resource that is not a generator of a family served is refused at
    // the identification, before any setting is sent; the message names
    // what answered and the families served.
    void identitesRefusees_data() {
        QTest::addColumn<QString>("ressource");
        QTest::addColumn<QVariantMap>("script");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("ecrits");
        const QString r = Ressource;
        const QString s = Serie;
        const QString imposer = QStringLiteral(
            "Pour l'employer quand même, imposez sa famille dans les réglages : [Generateur] "
            "Famille=<nom>.");
        QTest::newRow("oscilloscope simulé")
            << r << QVariantMap{{"*IDN?", "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11"}}
            << "La ressource " + r +
                   " est un oscilloscope (« TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11 »), "
                   "pas un générateur : choisissez la ressource du générateur. Familles de "
                   "générateurs servies : " +
                   Familles + "."
            << QStringList{"*IDN?"};
        QTest::newRow("oscilloscope Rigol")
            << r << QVariantMap{{"*IDN?", "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA1234,00.04.04"}}
            << "La ressource " + r +
                   " est un oscilloscope (« RIGOL TECHNOLOGIES,DS1054Z,DS1ZA1234,00.04.04 »), "
                   "pas un générateur : choisissez la ressource du générateur. Familles de "
                   "générateurs servies : " +
                   Familles + "."
            << QStringList{"*IDN?"};
        QTest::newRow("identité inconnue")
            << r << QVariantMap{{"*IDN?", "ACME,GBF 1,0,1"}}
            << "Générateur inconnu : la ressource " + r +
                   " a répondu « ACME,GBF 1,0,1 » à *IDN?, qui n'est l'identité d'aucune des "
                   "familles de générateurs servies (" +
                   Familles + "). " + imposer
            << QStringList{"*IDN?"};
        QTest::newRow("ligne vide")
            << r << QVariantMap{{"*IDN?", "  "}}
            << "Le générateur " + r +
                   " a répondu à *IDN? par une ligne vide : son identité est inconnue (familles "
                   "de générateurs servies : " +
                   Familles + "). " + imposer
            << QStringList{"*IDN?"};
        QTest::newRow("muet à *IDN?")
            << r << QVariantMap()
            << "Le générateur " + r + " ne répond pas à *IDN? : délai de réponse dépassé"
            << QStringList{"*IDN?"};
        QTest::newRow("port série muet")
            << s << QVariantMap()
            << "Le générateur " + s +
                   " ne répond à aucune des questions d'identité des familles servies (UMO, "
                   ":r00=0., a, *IDN?) : Le générateur " +
                   s + " ne répond pas à *IDN? : délai de réponse dépassé"
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        QTest::newRow("charabia sur le port série")
            << s << QVariantMap{{"UMO", "#%!?&"}}
            << "Générateur inconnu : la ressource " + s +
                   " a répondu « #%!?& » à UMO, qui n'est l'identité d'aucune des familles de "
                   "générateurs servies (" +
                   Familles + "). " + imposer
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        QTest::newRow("oscilloscope sur le port série")
            << s << QVariantMap{{"*IDN?", "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11"}}
            << "La ressource " + s +
                   " est un oscilloscope (« TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11 »), "
                   "pas un générateur : choisissez la ressource du générateur. Familles de "
                   "générateurs servies : " +
                   Familles + "."
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        // The JDS6600's register 00 holds its model number: a device that
        // echoes the query, or gives no model of the protocol, is not one.
        const auto jds = [&](const char* reponse) {
            return "Générateur inconnu : la ressource " + s + " a répondu « " +
                   QLatin1String(reponse) +
                   " » à :r00=0., qui n'est l'identité d'aucune des familles de générateurs "
                   "servies (" +
                   Familles + "). " + imposer;
        };
        QTest::newRow("écho de la question du JDS6600")
            << s << QVariantMap{{":r00=0.\r", ":r00=0."}} << jds(":r00=0.")
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        QTest::newRow("JDS6600 sans modèle")
            << s << QVariantMap{{":r00=0.\r", ":r00="}} << jds(":r00=")
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        QTest::newRow("JDS6600 d'un modèle inconnu")
            << s << QVariantMap{{":r00=0.\r", ":r00=600."}} << jds(":r00=600.")
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        QTest::newRow("JDS6600 sans le point")
            << s << QVariantMap{{":r00=0.\r", ":r00=60"}} << jds(":r00=60")
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
        QTest::newRow("JDS6600 suivi d'autre chose")
            << s << QVariantMap{{":r00=0.\r", ":r00=60.:r01=0."}} << jds(":r00=60.:r01=0.")
            << QStringList{"UMO", ":r00=0.\r", "a", "*IDN?"};
    }
    void identitesRefusees() {
        QFETCH(QString, ressource);
        QFETCH(QVariantMap, script);
        QFETCH(QString, message);
        QFETCH(QStringList, ecrits);
        Banc banc(script, {}, ressource);
        QCOMPARE(TexteErreur([&] { banc.generateur.PrepareSortie(1.0); }), message);
        QCOMPARE(banc.tvc->ecrits, ecrits);
        QVERIFY(banc.generateur.Identite().isEmpty());
    }

    // An imposed family takes whatever answers its identification, even
    // nothing when it has no identification query.
    void familleImposeeSansIdentification() {
        Banc banc(QVariantMap{{"F 5", "OK"}},
                  LitReglagesGenerateur(Ini(dossier_, "[Generateur]\nFamille=Nu\n"
                                                      "[Generateur.Nu]\nIdentification=\n"
                                                      "Acquittement=OK\nFrequence=F {f}\n")));
        QCOMPARE(banc.generateur.Identifie(), QStringLiteral("(famille Nu imposée)"));
        banc.generateur.FixeFrequence(5);
        QCOMPARE(banc.tvc->ecrits, QStringList{"F 5"});
    }

    // The models of the JDS6600 protocol's register 00 (the maximum
    // frequency in MHz) are taken.
    void modelesJds_data() {
        QTest::addColumn<QString>("reponse");
        for (const char* r :
             {":r00=15.", ":r00=30.", ":r00=40.", ":r00=50.", ":r00=60.", " :r00=60. "})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void modelesJds() {
        QFETCH(QString, reponse);
        Banc banc(QVariantMap{{":r00=0.\r", reponse}}, {}, Serie);
        QCOMPARE(banc.generateur.Identifie(), reponse.trimmed());
        QCOMPARE(banc.generateur.Famille().nom, QStringLiteral("JDS6600"));
    }

    // ------------------------------------------------------------ read-back

    // The first frequency is read back: a value within a thousandth of the
    // one sent, or half a hertz at low frequency, is taken; another one
    // refuses the generator with both values. Later frequencies are not
    // read back.
    void relecture_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<double>("frequence");
        QTest::addColumn<QStringList>("reponses"); // to the read-back query, in order
        QTest::addColumn<QString>("message");
        const QString fy6900 = QStringLiteral("FY6900-60M");
        const QString fy3224 = QStringLiteral("FY3224S");
        const auto refus = [](const QString& modele, const QString& requete, const QString& hz,
                              const QString& lu, const QString& reponse, const QString& famille) {
            return "Le générateur " + Serie + " (« " + modele +
                   " ») ne suit pas la fréquence commandée : " + hz + " Hz commandés, il indique " +
                   lu + " Hz (réponse « " + reponse + " » à " + requete +
                   "). Son modèle lit peut-être la commande de fréquence dans une autre unité : "
                   "la famille " +
                   famille +
                   " ne peut pas l'employer ainsi (voir les clés Frequence et "
                   "ModelesAutreFrequence de [Generateur." +
                   famille + "]).";
        };
        QTest::newRow("FeelTech : la fréquence envoyée")
            << fy6900 << 2000.0 << QStringList{"2000.000000"} << QString();
        QTest::newRow("FeelTech : en hertz entiers")
            << fy6900 << 2000.0 << QStringList{"2000"} << QString();
        QTest::newRow("FeelTech : un millième au-dessus")
            << fy6900 << 2000.0 << QStringList{"2002.000000"} << QString();
        QTest::newRow("FeelTech : un millième au-dessous")
            << fy6900 << 2000.0 << QStringList{"1998"} << QString();
        QTest::newRow("FeelTech : juste au-delà d'un millième")
            << fy6900 << 2000.0 << QStringList{"2002.000001"}
            << refus(fy6900, "RMF", "2000", "2002.000001", "2002.000001", "FeelTech");
        QTest::newRow("FeelTech : un demi-hertz à 100 Hz")
            << fy6900 << 100.0 << QStringList{"100.5"} << QString();
        QTest::newRow("FeelTech : juste au-delà d'un demi-hertz")
            << fy6900 << 100.0 << QStringList{"100.500001"}
            << refus(fy6900, "RMF", "100", "100.500001", "100.500001", "FeelTech");
        // The µHz integer read in hertz: the generator's maximum.
        QTest::newRow("FeelTech : au maximum du générateur")
            << fy6900 << 2000.0 << QStringList{"60000000.000000"}
            << refus(fy6900, "RMF", "2000", "60000000", "60000000.000000", "FeelTech");
        QTest::newRow("FeelTech : une ligne vide d'abord")
            << fy6900 << 2000.0 << QStringList{"", "2000.000000"} << QString();
        QTest::newRow("FeelTech : illisible")
            << fy6900 << 2000.0 << QStringList{"2,000"}
            << "Le générateur " + Serie +
                   " a répondu « 2,000 » à RMF, qui n'est pas la fréquence réglée (2000 Hz "
                   "commandés).";
        QTest::newRow("FeelTech : négative")
            << fy6900 << 2000.0 << QStringList{"-2000"}
            << "Le générateur " + Serie +
                   " a répondu « -2000 » à RMF, qui n'est pas la fréquence réglée (2000 Hz "
                   "commandés).";
        QTest::newRow("FeelTech : trois lignes vides")
            << fy6900 << 2000.0 << QStringList{"", "", "", "2000.000000"}
            << "Le générateur " + Serie +
                   " a répondu par une ligne vide à RMF, qui n'est pas la fréquence réglée (2000 "
                   "Hz commandés).";
        QTest::newRow("FeelTech : muet")
            << fy6900 << 2000.0 << QStringList()
            << "Le générateur " + Serie + " ne répond pas à RMF : délai de réponse dépassé";
        QTest::newRow("FY3200 : centièmes de hertz")
            << fy3224 << 2000.0 << QStringList{"cf0000200000"} << QString();
        QTest::newRow("FY3200 : sans l'écho")
            << fy3224 << 0.5 << QStringList{"0000000050"} << QString();
        QTest::newRow("FY3200 : une autre fréquence")
            << fy3224 << 2000.0 << QStringList{"cf0000000050"}
            << refus(fy3224, "cf", "2000", "0.5", "cf0000000050", "FY3200");
    }
    void relecture() {
        QFETCH(QString, modele);
        QFETCH(double, frequence);
        QFETCH(QStringList, reponses);
        QFETCH(QString, message);
        const bool fy3200 = modele.startsWith(QLatin1String("FY32"));
        QVariantMap script;
        if (fy3200) {
            script.insert(QStringLiteral("a"), modele);
        } else {
            script.insert(QStringLiteral("UMO"), modele);
            for (const char* c : {"WMW00", "WMA2.0000", "WMO0", "WMN1", "WMF00002000.000000",
                                  "WMF00000100.000000", "WMF00000000.500000", "WMF00003000.000000"})
                script.insert(QLatin1String(c), QString());
        }
        Banc banc(script, {}, Serie);
        const QString requete = fy3200 ? QStringLiteral("cf") : QStringLiteral("RMF");
        if (!reponses.isEmpty()) banc.tvc->suites.insert(requete, reponses);
        banc.generateur.PrepareSortie(1.0);
        const qsizetype avant = banc.tvc->ecrits.size();
        QCOMPARE(TexteErreur([&] { banc.generateur.FixeFrequence(frequence); }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        QCOMPARE(banc.tvc->ecrits.mid(avant).last(), requete);
        if (!message.isEmpty()) return;
        // Once taken, the next frequency is not read back.
        banc.generateur.FixeFrequence(3000);
        QCOMPARE(banc.tvc->ecrits.last(),
                 fy3200 ? QStringLiteral("bf300000") : QStringLiteral("WMF00003000.000000"));
    }

    // Each family sets the stop bits of its serial line before its
    // question: two for the FeelTech ones, one for the others; none on a
    // resource that is not a serial port.
    void bitsDArret_data() {
        QTest::addColumn<QString>("ressource");
        QTest::addColumn<QVariantMap>("script");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QVariantList>("bits");
        QTest::newRow("FeelTech") << Serie << QVariantMap{{"UMO", "FY6900-60M"}} << "FeelTech"
                                  << QVariantList{20};
        QTest::newRow("JDS6600") << Serie << QVariantMap{{":r00=0.\r", ":r00=60."}} << "JDS6600"
                                 << QVariantList{20, 10};
        QTest::newRow("FY3200") << Serie << QVariantMap{{"a", "FY3224S"}} << "FY3200"
                                << QVariantList{20, 10, 20};
        QTest::newRow("SCPI sur port série")
            << Serie << QVariantMap{{"*IDN?", Keysight}} << "SCPI" << QVariantList{20, 10, 20, 10};
        QTest::newRow("SCPI en socket")
            << Ressource << QVariantMap{{"*IDN?", Keysight}} << "SCPI" << QVariantList();
    }
    void bitsDArret() {
        QFETCH(QString, ressource);
        QFETCH(QVariantMap, script);
        QFETCH(QString, famille);
        QFETCH(QVariantList, bits);
        Banc banc(script, {}, ressource);
        banc.generateur.Identifie();
        QCOMPARE(banc.generateur.Famille().nom, famille);
        QVariantList fixes;
        for (const auto& [id, valeur] : banc.tvc->attributsFixes)
            if (id == VI_ATTR_ASRL_STOP_BITS) fixes << valeur;
        QCOMPARE(fixes, bits);
    }

    // ------------------------------------------------------------ checks

    // The confirmation must be exactly the expected reply (blanks around
    // it aside): anything else, or no reply, stops with a message.
    void confirmations_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        const QString debut = "Le générateur " + Ressource + " n'a pas confirmé ses réglages : ";
        QTest::newRow("1") << "1" << QString();
        QTest::newRow("1 entre blancs") << " 1 \r" << QString();
        QTest::newRow("0") << "0" << debut + "il a répondu « 0 » à *OPC? au lieu de « 1 ».";
        QTest::newRow("1.0") << "1.0" << debut + "il a répondu « 1.0 » à *OPC? au lieu de « 1 ».";
        QTest::newRow("vide") << ""
                              << debut +
                                     "il a répondu par une ligne vide à *OPC? au lieu de « 1 ».";
        QTest::newRow("charabia") << "#%!?&"
                                  << debut + "il a répondu « #%!?& » à *OPC? au lieu de « 1 ».";
        QTest::newRow("pas de réponse")
            << "<muet>"
            << "Le générateur " + Ressource + " ne répond pas à *OPC? : délai de réponse dépassé";
    }
    void confirmations() {
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        Banc banc(Keysight);
        if (reponse == QLatin1String("<muet>"))
            banc.tvc->reponses.remove(QStringLiteral("*OPC?"));
        else
            banc.tvc->reponses.insert(QStringLiteral("*OPC?"), reponse);
        QCOMPARE(TexteErreur([&] { banc.generateur.PrepareSortie(1.0); }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
        // The error queue is read only once the generator has confirmed.
        QCOMPARE(banc.tvc->ecrits.constLast(),
                 message.isEmpty() ? QStringLiteral("SYST:ERR?") : QStringLiteral("*OPC?"));
    }

    // The error queue after the set-up, then after a frequency: number 0
    // (with or without its sign) is no error; any other number stops with
    // the generator's text; a reply that is not a queue entry too.
    void fileDErreurs_data() {
        QTest::addColumn<bool>("apresFrequence");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        const QString r = Ressource;
        QTest::newRow("+0") << false << PasDErreur << QString();
        QTest::newRow("0 sans signe") << false << "0,\"No error\"" << QString();
        QTest::newRow("-0") << false << "-0,\"No error\"" << QString();
        QTest::newRow("1 : première erreur")
            << false << "1,\"Queue overflow\""
            << "Le générateur " + r +
                   " signale une erreur après la mise en place : 1,\"Queue "
                   "overflow\"";
        QTest::newRow("-1") << false << "-1,\"x\""
                            << "Le générateur " + r +
                                   " signale une erreur après la mise en place : -1,\"x\"";
        QTest::newRow("hors limites après la mise en place")
            << false << HorsLimites
            << "Le générateur " + r + " signale une erreur après la mise en place : " + HorsLimites;
        QTest::newRow("hors limites après la fréquence")
            << true << HorsLimites
            << "Le générateur " + r +
                   " signale une erreur après la fréquence de 1234.5 Hz : " + HorsLimites;
        QTest::newRow("charabia")
            << true << "#%!?&"
            << "Le générateur " + r +
                   " a répondu « #%!?& » à SYST:ERR?, qui n'est pas une entrée de sa file "
                   "d'erreurs (0,\"No error\" attendu).";
        QTest::newRow("vide")
            << false << ""
            << "Le générateur " + r +
                   " a répondu par une ligne vide à SYST:ERR?, qui n'est pas une entrée de sa file "
                   "d'erreurs (0,\"No error\" attendu).";
    }
    void fileDErreurs() {
        QFETCH(bool, apresFrequence);
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        Banc banc(Keysight);
        // Before the set-up the queue is empty; the reply under test comes
        // after the set-up, or after the frequency.
        QStringList suite{PasDErreur};
        if (apresFrequence) suite << PasDErreur;
        suite << reponse;
        banc.tvc->suites.insert(QStringLiteral("SYST:ERR?"), suite);
        QCOMPARE(TexteErreur([&] {
                     banc.generateur.PrepareSortie(2.0);
                     banc.generateur.FixeFrequence(1234.5);
                 }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
    }

    // Errors left in the queue by an earlier use are read away before the
    // set-up and written to the debug log; they stop nothing.
    void erreursAnciennes() {
        TJournalTest j;
        Banc banc(QVariantMap{{"*IDN?", Keysight}}, {}, Ressource, &j.journal);
        banc.tvc->suites.insert(QStringLiteral("SYST:ERR?"),
                                {QStringLiteral("-113,\"Undefined header\""), HorsLimites});
        banc.generateur.PrepareSortie(2.0);
        QCOMPARE(banc.tvc->ecrits.mid(0, 5),
                 (QStringList{"*IDN?", "SYST:ERR?", "SYST:ERR?", "SYST:ERR?", "OUTP1:LOAD INF"}));
        QVERIFY(j.lignes().contains("Erreur ancienne du générateur:-113,\"Undefined header\""));
        QVERIFY(j.lignes().contains("Erreur ancienne du générateur:" + HorsLimites));
    }

    // A family whose commands are acknowledged: anything but the
    // acknowledgement, or none, stops at that command.
    void acquittements_data() {
        QTest::addColumn<bool>("jds");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("message");
        const QString s = Serie;
        QTest::newRow(":ok") << true << ":ok" << QString();
        QTest::newRow("JDS6600 : autre réponse")
            << true << ":err"
            << "Le générateur " + s +
                   " n'a pas accepté la commande « :w23=123450,0. » : il a répondu « :err » au "
                   "lieu de « :ok ».";
        QTest::newRow("JDS6600 : ligne vide")
            << true << ""
            << "Le générateur " + s +
                   " n'a pas accepté la commande « :w23=123450,0. » : il a répondu par une "
                   "ligne vide au lieu de « :ok ».";
        QTest::newRow("ligne vide") << false << "" << QString();
        QTest::newRow("FeelTech : charabia")
            << false << "#%!?&"
            << "Le générateur " + s +
                   " n'a pas accepté la commande « WMF00001234500000 » : il a répondu « #%!?& » "
                   "au lieu d'une ligne vide.";
        QTest::newRow("FeelTech : pas de réponse")
            << false << "<muet>"
            << "Le générateur " + s +
                   " ne répond pas à WMF00001234500000 : délai de réponse dépassé";
    }
    void acquittements() {
        QFETCH(bool, jds);
        QFETCH(QString, reponse);
        QFETCH(QString, message);
        QVariantMap script = jds ? Plus(AcquittementsJds(), {{":r00=0.\r", ":r00=60."}})
                                 : Plus(AcquittementsFeelTech(), {{"UMO", "FY6800-60M"}});
        const QString frequence =
            jds ? QStringLiteral(":w23=123450,0.\r") : QStringLiteral("WMF00001234500000");
        if (reponse == QLatin1String("<muet>"))
            script.remove(frequence);
        else
            script.insert(frequence, reponse);
        Banc banc(script, {}, Serie);
        banc.generateur.PrepareSortie(2.0);
        QCOMPARE(TexteErreur([&] { banc.generateur.FixeFrequence(1234.5); }),
                 message.isEmpty() ? QStringLiteral("<pas d'erreur>") : message);
    }

    // ------------------------------------------------------------ failures

    void pannes_data() {
        QTest::addColumn<int>("panne");
        QTest::addColumn<QString>("message");
        const QString r = Ressource;
        QTest::newRow("muet à SYST:ERR?")
            << 1 << "Le générateur " + r + " ne répond pas à SYST:ERR? : délai de réponse dépassé";
        QTest::newRow("commande refusée")
            << 2
            << "Le générateur " + r +
                   " n'a pas reçu la commande « SOUR1:FREQ 50 » : écriture refusée";
        QTest::newRow("vitesse refusée par le port série")
            << 3
            << "Le port série du générateur " + Serie +
                   " ne prend pas la vitesse de 115200 bauds : attribut refusé";
    }
    void pannes() {
        QFETCH(int, panne);
        QFETCH(QString, message);
        Banc banc(QVariantMap{{"*IDN?", Keysight}}, {}, panne == 3 ? Serie : Ressource);
        if (panne == 1) banc.tvc->reponses.remove(QStringLiteral("SYST:ERR?"));
        if (panne == 2) banc.tvc->refusees.insert(QStringLiteral("SOUR1:FREQ 50"));
        if (panne == 3) banc.tvc->echecAttribut = true;
        QCOMPARE(TexteErreur([&] { banc.generateur.FixeFrequence(50); }), message);
        // A port that refuses the first baud rate gets no command.
        if (panne == 3) QVERIFY(banc.tvc->ecrits.isEmpty());
    }

    void nonConnecte() {
        auto* tvc = new TTvcScript;
        tvc->echecDescriptor = true;
        TLiaisonGenerateur g{std::unique_ptr<TTvc>(tvc)};
        QCOMPARE(TexteErreur([&] { g.Identifie(); }),
                 QStringLiteral("Aucun générateur n'est connecté : choisissez sa ressource."));
        QCOMPARE(
            TexteErreur([&] { g.Ouvre(QStringLiteral(" USB0::0xF4EC::0x1102::SDG1::INSTR")); }),
            QStringLiteral("Connexion impossible au générateur "
                           "USB0::0xF4EC::0x1102::SDG1::INSTR : ressource absente"));
        QCOMPARE(TexteErreur([&] { g.FixeFrequence(1000); }),
                 QStringLiteral("Aucun générateur n'est connecté : choisissez sa ressource."));
        QVERIFY(tvc->ecrits.isEmpty());
    }

    // A peer that accepts the connection and never answers: the wait ends
    // with the control's time-out.
    void socketMuet() {
        QTcpServer muet; // the system accepts; nobody reads or writes
        QVERIFY(muet.listen(QHostAddress::LocalHost, 0));
        TConfigControle config;
        config.racineSysfs = dossier_.path();
        config.delaiMs = 200;
        const QString ressource =
            QStringLiteral("TCPIP0::127.0.0.1::%1::SOCKET").arg(muet.serverPort());
        TLiaisonGenerateur g{std::make_unique<TTvc>(config)};
        g.Ouvre(ressource);
        QCOMPARE(TexteErreur([&] { g.Identifie(); }),
                 QStringLiteral("Le générateur %1 ne répond pas à *IDN? : L'instrument "
                                "127.0.0.1:%2 n'a pas répondu dans le délai de 200 ms.")
                     .arg(ressource)
                     .arg(muet.serverPort()));
        QVERIFY(g.Identite().isEmpty());
    }

    // The exchanges go to the debug log when one is given.
    void journal() {
        TJournalTest j;
        Banc banc(QVariantMap{{"*IDN?", "Siglent,SDG1032X,1,1"}}, {}, Ressource, &j.journal);
        banc.generateur.FixeFrequence(20);
        QCOMPARE(j.lignes(),
                 (QStringList{"Générateur:" + Ressource, "Générateur:#*IDN?#",
                              "Réponse:#Siglent,SDG1032X,1,1#", "Famille du générateur:BSWV",
                              "Générateur:#C1:BSWV FRQ,20#", "Générateur:#*OPC?#", "Réponse:#1#"}));
    }

    // On a serial port the baud rate of each family tried goes to the log.
    void journalSerie() {
        TJournalTest j;
        Banc banc(QVariantMap{{":r00=0.\r", ":r00=60."}}, {}, Serie, &j.journal);
        banc.generateur.Identifie();
        QCOMPARE(j.lignes(), (QStringList{"Générateur:" + Serie, "Vitesse du générateur:115200",
                                          "Générateur:#UMO#", "Vitesse du générateur:115200",
                                          "Générateur:#:r00=0.#", "Réponse:#:r00=60.#",
                                          "Famille du générateur:JDS6600"}));
    }
};

QTEST_GUILESS_MAIN(TestGenerateur)
#include "test_generateur.moc"
