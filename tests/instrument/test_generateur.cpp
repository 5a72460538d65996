// The function generator link: the command texts of each family, the
// choice of a family from the settings and from *IDN?, the numbers written
// whatever the locale, and a generator that does not answer.

#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/nombres.h"
#include "instrument/generateur.h"
#include "support/localefr.h"
#include "support/tvcscript.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

const QString Ressource = QStringLiteral("TCPIP0::192.168.1.30::5025::SOCKET");

// A scripted generator answering *IDN? with `identite` and *OPC? with 1.
struct Banc {
    TTvcScript* tvc;
    TLiaisonGenerateur generateur;
    explicit Banc(const QString& identite, TReglagesGenerateur reglages = {})
        : tvc(new TTvcScript), generateur(std::unique_ptr<TTvc>(tvc), std::move(reglages)) {
        tvc->reponses.insert(QStringLiteral("*IDN?"), identite);
        tvc->reponses.insert(QStringLiteral("*OPC?"), QStringLiteral("1"));
        generateur.Ouvre(Ressource);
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

QString TexteErreur(const std::function<void()>& action) {
    try {
        action();
    } catch (const Erreur& e) {
        return e.texte();
    }
    return QStringLiteral("<pas d'erreur>");
}

} // namespace

class TestGenerateur : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dossier_;

private slots:
    void init() { FixeSeparateurDecimal(QLatin1Char('.')); }

    // ------------------------------------------------------------ families

    // What goes to the generator for one preparation at 2 V peak and one
    // frequency, by family.
    void commandesDesFamilles_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QStringList>("ecrits");
        const QStringList scpi{"*IDN?", "SOUR1:FUNC SIN",    "SOUR1:VOLT 4", "OUTP1 ON",
                               "*OPC?", "SOUR1:FREQ 1234.5", "*OPC?"};
        const QStringList bswv{"*IDN?", "C1:BSWV WVTP,SINE",  "C1:BSWV AMP,4", "C1:OUTP ON",
                               "*OPC?", "C1:BSWV FRQ,1234.5", "*OPC?"};
        QTest::newRow("SCPI courant") << QByteArray() << "Keysight Technologies,33511B,MY5,4.03"
                                      << "SCPI" << scpi;
        QTest::newRow("inconnu : SCPI") << QByteArray() << "ACME,GBF 1,0,1"
                                        << "SCPI" << scpi;
        QTest::newRow("Siglent : BSWV")
            << QByteArray() << "Siglent Technologies,SDG1032X,SDG1X,1.01"
            << "BSWV" << bswv;
        QTest::newRow("SDG en minuscules : BSWV") << QByteArray() << "x,sdg2042x,1,1"
                                                  << "BSWV" << bswv;
        QTest::newRow("imposée par les réglages")
            << QByteArray("[Generateur]\nFamille=bswv\n") << "Keysight,33511B,1,1"
            << "BSWV" << bswv;
        QTest::newRow("auto") << QByteArray("[Generateur]\nFamille=Auto\n")
                              << "Siglent,SDG1032X,1,1"
                              << "BSWV" << bswv;
        QTest::newRow("modèle libre")
            << QByteArray("[Generateur.Acme]\nIdentite=ACME; Foo\nForme=FUNC SIN\n"
                          "Amplitude=AMPL {vc} VP\nSortie=\nFrequence=FREQ {f} HZ; OUT ON\n"
                          "Confirmation=\n")
            << "ACME,GBF 1,0,1"
            << "Acme" << QStringList{"*IDN?", "FUNC SIN", "AMPL 2 VP", "FREQ 1234.5 HZ; OUT ON"};
        QTest::newRow("famille intégrée retouchée")
            << QByteArray("[generateur.scpi]\nFrequence=SOUR2:FREQ {F}\nConfirmation=*WAI;*OPC?\n")
            << "Keysight,33522B,1,1"
            << "SCPI" << QStringList{"*IDN?",      "SOUR1:FUNC SIN",    "SOUR1:VOLT 4", "OUTP1 ON",
                                     "*WAI;*OPC?", "SOUR2:FREQ 1234.5", "*WAI;*OPC?"};
        QTest::newRow("le fichier passe avant")
            << QByteArray("[Generateur.Maison]\nIdentite=SDG1032X\nFrequence=F {f}\n")
            << "Siglent,SDG1032X,1,1"
            << "Maison" << QStringList{"*IDN?", "F 1234.5"};
    }
    void commandesDesFamilles() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, identite);
        QFETCH(QString, famille);
        QFETCH(QStringList, ecrits);
        Banc banc(identite, LitReglagesGenerateur(Ini(dossier_, ini)));
        banc.tvc->reponses.insert(QStringLiteral("*WAI;*OPC?"), QStringLiteral("1"));
        QCOMPARE(banc.generateur.Identifie(), identite);
        QCOMPARE(banc.generateur.Famille().nom, famille);
        banc.generateur.PrepareSortie(2.0);
        banc.generateur.FixeFrequence(1234.5);
        QCOMPARE(banc.tvc->ecrits, ecrits);
        QCOMPARE(banc.tvc->descripteur, Ressource);
    }

    // Without any section, the built-in families in their order.
    void famillesIntegrees() {
        const TReglagesGenerateur r = LitReglagesGenerateur(Ini(dossier_, "[General]\nX=1\n"));
        QVERIFY(r.famille.isEmpty());
        QCOMPARE(r.familles.size(), size_t(2));
        QCOMPARE(r.familles[0].nom, QStringLiteral("SCPI"));
        QCOMPARE(r.familles[1].nom, QStringLiteral("BSWV"));
        const TReglagesGenerateur m = LitReglagesGenerateur(
            Ini(dossier_, "[Generateur.Zeta]\nFrequence=F {f}\n[Generateur.BSWV]\nSortie=\n"));
        QStringList noms;
        for (const TFamilleGenerateur& f : m.familles)
            noms << f.nom;
        QCOMPARE(noms, (QStringList{"Zeta", "BSWV", "SCPI"}));
        QCOMPARE(m.familles[1].sortie, QString());
        QCOMPARE(m.familles[1].frequence, QStringLiteral("C1:BSWV FRQ,{f}"));
    }

    // The commented example settings file shows the built-in families as
    // they are: its commented sections, read as settings, give them again.
    void exempleDocumente() {
        QFile exemple(QStringLiteral(ONDAXIS_FIXTURES) +
                      QStringLiteral("/../../contrib/Ondaxis.ini"));
        QVERIFY(exemple.open(QIODevice::ReadOnly));
        QByteArray sections;
        bool dedans = false;
        for (const QByteArray& ligne : exemple.readAll().split('\n')) {
            const QByteArray t = ligne.trimmed();
            if (t.startsWith(";["))
                dedans = t == ";[Generateur.SCPI]" || t == ";[Generateur.BSWV]";
            else if (t == ";" || !t.startsWith(";"))
                dedans = false;
            if (dedans) sections += t.mid(1) + '\n';
        }
        const TFichierIni ini = Ini(dossier_, sections);
        for (const char* section : {"Generateur.SCPI", "Generateur.BSWV"})
            QCOMPARE(ini.ReadSection(QLatin1String(section)),
                     (QStringList{"Identite", "Forme", "Amplitude", "Sortie", "Frequence",
                                  "Confirmation"}));
        const TReglagesGenerateur r = LitReglagesGenerateur(ini);
        const std::vector<TFamilleGenerateur> integrees = FamillesGenerateurIntegrees();
        QCOMPARE(r.familles.size(), integrees.size());
        for (size_t i = 0; i < integrees.size(); ++i) {
            const TFamilleGenerateur& d = r.familles[i];
            const TFamilleGenerateur& f = integrees[i];
            QCOMPARE(d.nom, f.nom);
            QCOMPARE(d.identites, f.identites);
            QCOMPARE(d.forme, f.forme);
            QCOMPARE(d.amplitude, f.amplitude);
            QCOMPARE(d.sortie, f.sortie);
            QCOMPARE(d.frequence, f.frequence);
            QCOMPARE(d.confirmation, f.confirmation);
        }
    }

    // A template as sent: placeholders in any case, numbers with a point,
    // ten significant digits.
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
        Banc banc(QStringLiteral("Keysight,33511B,1,1"));
        banc.generateur.PrepareSortie(0.75);
        banc.generateur.FixeFrequence(1584.8931924611134);
        QCOMPARE(banc.tvc->ecrits.mid(2, 1), QStringList{"SOUR1:VOLT 1.5"});
        QCOMPARE(banc.tvc->ecrits.mid(5, 1), QStringList{"SOUR1:FREQ 1584.893192"});
    }

    void modelesRefuses_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<bool>("frequenceConnue");
        QTest::addColumn<QString>("message");
        QTest::newRow("inconnu") << "FREQ {hz}" << true
                                 << "Commande de générateur incorrecte : « FREQ {hz} » ({hz} "
                                    "inconnu ; {f}, {vpp} et {vc} sont reconnus).";
        QTest::newRow("pas encore de valeur")
            << "VOLT {vpp} AT {f}" << false
            << "Commande de générateur incorrecte : « VOLT {vpp} AT {f} » ({f} n'a pas encore "
               "de valeur quand elle est envoyée).";
    }
    void modelesRefuses() {
        QFETCH(QString, modele);
        QFETCH(bool, frequenceConnue);
        QFETCH(QString, message);
        const std::optional<double> f = frequenceConnue ? std::optional<double>(1.0) : std::nullopt;
        QCOMPARE(TexteErreur([&] { CommandeGenerateur(modele, f, 1.0); }), message);
    }

    // Settings that cannot be used stop at the identification, before any
    // command is sent.
    void famillesRefusees_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("message");
        QTest::newRow("famille inconnue")
            << QByteArray("[Generateur]\nFamille=Rigol\n[Generateur.Acme]\nFrequence=F {f}\n")
            << "Famille de générateur inconnue : « Rigol » (familles connues : Acme, SCPI, "
               "BSWV).";
        QTest::newRow("fréquence sans {f}")
            << QByteArray("[Generateur]\nFamille=Acme\n[Generateur.Acme]\nFrequence=FREQ 1000\n")
            << "Famille de générateur « Acme » : la commande Frequence doit contenir {f}.";
        QTest::newRow("famille sans fréquence")
            << QByteArray("[Generateur.Acme]\nIdentite=ACME\n")
            << "Famille de générateur « Acme » : la commande Frequence doit contenir {f}.";
        QTest::newRow("nom inconnu dans la sortie")
            << QByteArray("[Generateur.SCPI]\nSortie=OUTP{canal} ON\n")
            << "Commande de générateur incorrecte : « OUTP{canal} ON » ({canal} inconnu ; {f}, "
               "{vpp} et {vc} sont reconnus).";
    }
    void famillesRefusees() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, message);
        Banc banc(QStringLiteral("ACME,GBF,1,1"), LitReglagesGenerateur(Ini(dossier_, ini)));
        QCOMPARE(TexteErreur([&] { banc.generateur.PrepareSortie(1.0); }), message);
        QCOMPARE(banc.tvc->ecrits, QStringList{"*IDN?"});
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
        Banc banc(QStringLiteral("ACME,GBF,1,1"));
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

    // ------------------------------------------------------------ failures

    void pannes_data() {
        QTest::addColumn<int>("panne");
        QTest::addColumn<QString>("message");
        const QString r = Ressource;
        QTest::newRow("muet à *IDN?")
            << 0 << "Le générateur " + r + " ne répond pas à *IDN? : délai de réponse dépassé";
        QTest::newRow("muet à *OPC?")
            << 1 << "Le générateur " + r + " ne répond pas à *OPC? : délai de réponse dépassé";
        QTest::newRow("commande refusée")
            << 2
            << "Le générateur " + r +
                   " n'a pas reçu la commande « SOUR1:FREQ 50 » : écriture refusée";
        QTest::newRow("identité vide") << 3
                                       << "Le générateur " + r +
                                              " a répondu à *IDN? par une ligne vide : ce "
                                              "n'est pas un générateur SCPI.";
    }
    void pannes() {
        QFETCH(int, panne);
        QFETCH(QString, message);
        Banc banc(QStringLiteral("Keysight,33511B,1,1"));
        if (panne == 0) banc.tvc->reponses.remove(QStringLiteral("*IDN?"));
        if (panne == 1) banc.tvc->reponses.remove(QStringLiteral("*OPC?"));
        if (panne == 2) banc.tvc->refusees.insert(QStringLiteral("SOUR1:FREQ 50"));
        if (panne == 3) banc.tvc->reponses.insert(QStringLiteral("*IDN?"), QStringLiteral("  "));
        QCOMPARE(TexteErreur([&] { banc.generateur.FixeFrequence(50); }), message);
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
        auto* tvc = new TTvcScript;
        tvc->reponses.insert(QStringLiteral("*IDN?"), QStringLiteral("Siglent,SDG1032X,1,1"));
        tvc->reponses.insert(QStringLiteral("*OPC?"), QStringLiteral("1"));
        TLiaisonGenerateur g{std::unique_ptr<TTvc>(tvc), {}, &j.journal};
        g.Ouvre(Ressource);
        g.FixeFrequence(20);
        QCOMPARE(j.lignes(),
                 (QStringList{"Générateur:" + Ressource, "Générateur:#*IDN?#",
                              "Réponse:#Siglent,SDG1032X,1,1#", "Famille du générateur:BSWV",
                              "Générateur:#C1:BSWV FRQ,20#", "Générateur:#*OPC?#", "Réponse:#1#"}));
    }
};

QTEST_GUILESS_MAIN(TestGenerateur)
#include "test_generateur.moc"
