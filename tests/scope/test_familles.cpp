// The scope families as the program chooses and uses them: the family of an
// identity (with or without its header) or of the settings, the measurement
// types of the catalogue, the modes' pair of channels on a four-channel
// scope, the simulated models' power-on state, and the one time axis that
// every family's curves share.

#include "data/journal.h"
#include "scope/choixfamille.h"
#include "scope/famillescope.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "sim/oscillosimule.h"
#include "sim/transportsim.h"
#include "support/tvcscript.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

const QString ServiesTexte = QStringLiteral(
    "Ondaxis sert les familles Tektronix TDS 1000/2000, Tektronix TBS1000B/1000C/2000, Rigol "
    "DS1000Z/MSO1000Z, Siglent SDS1000X-E/SDS2000X, Keysight InfiniiVision. Une famille peut être "
    "imposée par la clé Famille de la section [Oscilloscope] des réglages.");

} // namespace

class TestFamilles : public QObject {
    Q_OBJECT
private slots:
    // Identities as the makers' manuals give them, and others.
    void familleDeLIdentite_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("modele");
        // The TDS's model is the text the window titles have always shown,
        // counted from the first comma to three before the first colon.
        QTest::newRow("TDS 2012") << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11" << "TDS"
                                  << "TDS 2012,C012345,";
        QTest::newRow("TDS 1002B") << "TEKTRONIX,TDS 1002B,C010101,CF:91.1CT FV:v22.11" << "TDS"
                                   << "TDS 1002B,C010101,";
        QTest::newRow("TBS1052C") << "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0" << "TBS"
                                  << "TBS1052C";
        QTest::newRow("TBS 1072B-EDU")
            << "TEKTRONIX,TBS 1072B-EDU,C012345,CF:91.1CT FV:v4.05" << "TBS" << "TBS 1072B-EDU";
        QTest::newRow("DS1054Z") << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4"
                                 << "RIGOL" << "DS1054Z";
        QTest::newRow("SDS1202X-E") << "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9"
                                    << "SIGLENT" << "SDS1202X-E";
        QTest::newRow("DSO-X 1102G")
            << "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,02.12.2021071625" << "KEYSIGHT"
            << "DSO-X 1102G";
        QTest::newRow("Hameg") << "HAMEG,HMO1002,012345,05.886" << "" << "";
        QTest::newRow("générateur Rigol") << "Rigol Technologies,DG1022Z,DG1ZA000000001,00.01.06"
                                          << "" << "";
        QTest::newRow("vide") << "" << "" << "";
    }
    // Siglent models whose waveform commands and scaling differ from the
    // SDS1000X-E/SDS2000X grid the family converts with are refused by name,
    // with the models served; with or without the "*IDN " header of a
    // Siglent whose headers are on. Identities in the form of the Siglent
    // programming guides' *IDN? ("<manufacturer>,<model>,<serial>,
    // <firmware>"); serials and firmware are made up.
    void modeleNonServi_data() {
        QTest::addColumn<QString>("identite");
        QTest::addColumn<QString>("modele");
        QTest::newRow("SDS2104X Plus")
            << "Siglent Technologies,SDS2104X Plus,SDS2PAAA000001,1.3.5R3" << "SDS2104X Plus";
        QTest::newRow("SDS1104X HD, en-tête")
            << "*IDN Siglent Technologies,SDS1104X HD,SDS1HAAA000001,1.1.3.8" << "SDS1104X HD";
        QTest::newRow("SDS814X HD") << "Siglent Technologies,SDS814X HD,SDS08AAA000001,1.1.3.3"
                                    << "SDS814X HD";
        QTest::newRow("SDS1204X-U, inconnu")
            << "SIGLENT,SDS1204X-U,SDS1UAAA000001,1.1.1.2" << "SDS1204X-U";
    }
    void modeleNonServi() {
        QFETCH(QString, identite);
        QFETCH(QString, modele);
        QString raison;
        QVERIFY(!ChoixFamille(identite, QString(), &raison));
        QCOMPARE(raison, QStringLiteral("Oscilloscope Siglent %1 non servi : Ondaxis lit, chez "
                                        "Siglent, les SDS1000X-E et SDS2000X (les SDS2000X Plus, "
                                        "SDS1000X HD et SDS800X HD ont d'autres commandes de "
                                        "courbe et une autre échelle).")
                             .arg(modele));
        QCOMPARE(MessageFamilleInconnue(identite), raison);
    }

    void familleDeLIdentite() {
        QFETCH(QString, identite);
        QFETCH(QString, code);
        QFETCH(QString, modele);
        QString raison;
        const TFamilleScope* f = ChoixFamille(identite, QString(), &raison);
        if (code.isEmpty()) {
            QVERIFY(!f);
            QCOMPARE(raison,
                     QStringLiteral("Oscilloscope non reconnu (« %1 ») : ")
                             .arg(identite.isEmpty() ? QStringLiteral("pas de réponse à *IDN?")
                                                     : identite) +
                         ServiesTexte);
            return;
        }
        QVERIFY(f);
        QCOMPARE(f->Code(), code);
        QCOMPARE(raison, QString());
        QCOMPARE(f->Modele(identite), modele);
        // No other family claims it.
        for (const TFamilleScope* g : FamillesScope())
            if (g != f) QVERIFY2(!g->Reconnait(identite), qPrintable(g->Code()));
    }

    // An identity reply with its header, as a scope whose headers are still
    // on at the connection gives it: taken by its family, and kept without
    // the header (the identity shown and written to the files).
    void identiteAvecEntete_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("identite");
        // An SDS2304X at power-on, its owner's log (Tom Verbeure, "LAN/Ethernet
        // Remote Control of Siglent Oscilloscopes", 2023: `lxi scpi -a ...
        // "*IDN?"`).
        QTest::newRow("SDS2304X") << "*IDN SIGLENT,SDS2304X,SDS2XJBD1R2754,1.2.2.2 R19"
                                  << "SIGLENT"
                                  << "SIGLENT,SDS2304X,SDS2XJBD1R2754,1.2.2.2 R19";
        // The same with the line end the transports leave, and the SDS1000X-E
        // identity of Siglent's guide (PG01-E02D, *IDN?) after the header its
        // "RESPONSE FORMAT" shows ("*IDN SIGLENT, <model>, ...").
        QTest::newRow("SDS1202X-E, fin de ligne")
            << "*IDN Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9\n"
            << "SIGLENT"
            << "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9";
        // The header before each family's identity (the identities of the
        // makers' manuals, as in familleDeLIdentite), any case.
        QTest::newRow("TDS 2012") << "*IDN TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11"
                                  << "TDS"
                                  << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11";
        QTest::newRow("TBS1052C") << "*IDN TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0"
                                  << "TBS"
                                  << "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0";
        QTest::newRow("DS1054Z") << "*idn RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4"
                                 << "RIGOL"
                                 << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4";
        QTest::newRow("DSO-X 1102G")
            << "*IDN KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,02.12.2021071625"
            << "KEYSIGHT"
            << "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,02.12.2021071625";
        // Without a header, as before.
        QTest::newRow("sans en-tête") << "SIGLENT,SDS2304X,SDS2XJBD1R2754,1.2.2.2 R19"
                                      << "SIGLENT"
                                      << "SIGLENT,SDS2304X,SDS2XJBD1R2754,1.2.2.2 R19";
    }
    void identiteAvecEntete() {
        QFETCH(QString, reponse);
        QFETCH(QString, code);
        QFETCH(QString, identite);
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("j.txt")));
        TTvcScript tvc;
        tvc.reponses[QStringLiteral("*IDN?")] = reponse;
        TSessionInstrument s(tvc, journal);
        QCOMPARE(s.Identifie(), identite);
        QCOMPARE(s.Identite(), identite);
        QCOMPARE(s.Famille().Code(), code);
        QCOMPARE(IdentiteSansEntete(reponse), identite);
        // The rule takes the reply as it came, too.
        const TFamilleScope* f = FamillePourIdentite(reponse);
        QVERIFY(f);
        QCOMPARE(f->Code(), code);
    }
    // A word glued to "*IDN" is no header: the reply is refused as it came.
    void identiteSansBlanc() {
        const QString reponse = QStringLiteral("*IDNSIGLENT,SDS2304X,SDS2XJBD1R2754,1.2.2.2 R19");
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("j.txt")));
        TTvcScript tvc;
        tvc.reponses[QStringLiteral("*IDN?")] = reponse;
        TSessionInstrument s(tvc, journal);
        QString message;
        try {
            s.Identifie();
        } catch (const Erreur& e) {
            message = e.texte();
        }
        QCOMPARE(message, QStringLiteral("Oscilloscope non reconnu (« %1 ») : ").arg(reponse) +
                              ServiesTexte);
    }

    // Each simulated model starts as the real unit: its headers, and the
    // identity as it answers before the set-up; the session takes the
    // identity without its header, and the set-up leaves no header on.
    void demarrageDesModeles_data() {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<bool>("entetes");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("identite");
        // TDS: HEAD ON at power-on, *IDN? never with a header.
        QTest::newRow("TDS2012") << "TDS2012" << true
                                 << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11"
                                 << "TEKTRONIX,TDS 2012,C012345,CF:91.1CT FV:v22.11";
        QTest::newRow("TBS1052C") << "TBS1052C" << false
                                  << "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0"
                                  << "TEKTRONIX,TBS1052C,C010123,CF:91.1CT FV:v1.4.0";
        QTest::newRow("DS1054Z") << "DS1054Z" << false
                                 << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4"
                                 << "RIGOL TECHNOLOGIES,DS1054Z,DS1ZA000000001,00.04.04.SP4";
        // SDS: CHDR SHORT at power-on, the identity after its header as the
        // SDS2304X above answers.
        QTest::newRow("SDS1202X-E")
            << "SDS1202X-E" << true
            << "*IDN Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9"
            << "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9";
        QTest::newRow("DSOX1102G")
            << "DSOX1102G" << false
            << "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,02.12.2021071625"
            << "KEYSIGHT TECHNOLOGIES,DSO-X 1102G,CN00000001,02.12.2021071625";
    }
    void demarrageDesModeles() {
        QFETCH(QString, modele);
        QFETCH(bool, entetes);
        QFETCH(QString, reponse);
        QFETCH(QString, identite);
        auto sim = std::make_shared<TOscilloSimule>();
        sim->SetModele(modele);
        QCOMPARE(sim->Entetes(), entetes);
        TTvc tvc;
        tvc.EnregistreGenre(GenreSimulateur(sim));
        tvc.Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("j.txt")));
        TSessionInstrument s(tvc, journal);
        QCOMPARE(s.GetString(QStringLiteral("*IDN?")).trimmed(), reponse);
        QCOMPARE(s.Identifie(), identite);
        QCOMPARE(s.Identite(), identite);
        QVERIFY(!s.Famille().Modele(identite).contains(QLatin1String("IDN")));
        s.MiseEnPlace();
        QVERIFY(!sim->Entetes());
        QCOMPARE(s.GetString(QStringLiteral("*IDN?")).trimmed(), identite);
    }

    // Every family's curve on the time axis of the TDS files: the first
    // sample at 0, the step the sample interval, whatever the dialect's
    // origin (the other dialects give the first sample's time from the
    // trigger, before it: a negative time).
    void axeDesTemps_data() {
        QTest::addColumn<QString>("modele");
        for (const QString& m : TOscilloSimule::ModelesSimules())
            QTest::newRow(qPrintable(m)) << m;
    }
    void axeDesTemps() {
        QFETCH(QString, modele);
        auto sim = std::make_shared<TOscilloSimule>();
        sim->SetModele(modele);
        sim->SetSecondesParDivision(1e-3);
        TTvc tvc;
        tvc.EnregistreGenre(GenreSimulateur(sim));
        tvc.Descriptor(QStringLiteral("SIM0::%1::INSTR").arg(modele));
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("j.txt")));
        TSessionInstrument s(tvc, journal);
        s.Identifie();
        s.MiseEnPlace();
        VecteurOsc v{}, t{};
        t.fill(-1);
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        s.LitVoie(1, v, t, mini, maxi, n, xInc);
        QVERIFY(n > 50);
        QVERIFY(xInc > 0);
        QCOMPARE(t[0], 0.0);
        for (int i = 1; i < n; ++i)
            QVERIFY2(
                std::fabs(t[i] - i * xInc) <= 1e-9 * xInc,
                qPrintable(
                    QStringLiteral("point %1 : %2 au lieu de %3").arg(i).arg(t[i]).arg(i * xInc)));
        // Nothing past the samples.
        if (n < TailleVecteur) QCOMPARE(t[n], -1.0);
    }

    // The settings' key wins over the identity; a name no family has is told.
    void familleImposee_data() {
        QTest::addColumn<QString>("imposee");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("raison");
        QTest::newRow("rigol") << "rigol" << "RIGOL" << "";
        QTest::newRow("blancs") << " KEYSIGHT " << "KEYSIGHT" << "";
        QTest::newRow("tds") << "TDS" << "TDS" << "";
        QTest::newRow("inconnue") << "LeCroy" << ""
                                  << "Famille d'oscilloscope inconnue dans les réglages : « LeCroy » "
                                     "(TDS, TBS, RIGOL, SIGLENT, KEYSIGHT).";
    }
    void familleImposee() {
        QFETCH(QString, imposee);
        QFETCH(QString, code);
        QFETCH(QString, raison);
        QString r;
        const TFamilleScope* f = ChoixFamille(QStringLiteral("HAMEG,HMO1002,1,1"), imposee, &r);
        QCOMPARE(f ? f->Code() : QString(), code);
        QCOMPARE(r, raison);
    }

    // The catalogue's names and the TDS mnemonics, short or long, name the
    // same types.
    void typesDeMesure_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("type"); // -1: none
        QTest::newRow("FREQ") << "FREQ" << int(TTypeMesure::Frequence);
        QTest::newRow("frequency") << "frequency" << int(TTypeMesure::Frequence);
        QTest::newRow("CMEAN") << "CMEAN" << int(TTypeMesure::MoyenneCycle);
        QTest::newRow("CME") << "CME" << int(TTypeMesure::MoyenneCycle);
        QTest::newRow("PK2PK") << "PK2PK" << int(TTypeMesure::CreteACrete);
        QTest::newRow("CRMs") << " CRMs " << int(TTypeMesure::EfficaceCycle);
        QTest::newRow("MINI") << "MINI" << int(TTypeMesure::Minimum);
        QTest::newRow("MINImum") << "MINImum" << int(TTypeMesure::Minimum);
        QTest::newRow("PWIDTH") << "PWIDTH" << int(TTypeMesure::LargeurPos);
        QTest::newRow("NWIdth") << "NWId" << int(TTypeMesure::LargeurNeg);
        QTest::newRow("FALL") << "fall" << int(TTypeMesure::Descente);
        QTest::newRow("inconnu") << "PHASE" << -1;
        QTest::newRow("vide") << "" << -1;
        // Shorter than the short form: no type.
        QTest::newRow("FRE") << "FRE" << -1;
    }
    void typesDeMesure() {
        QFETCH(QString, nom);
        QFETCH(int, type);
        const std::optional<TTypeMesure> t = TypeMesureNomme(nom);
        QCOMPARE(t ? int(*t) : -1, type);
        if (t) QCOMPARE(TypeMesureNomme(NomTypeMesure(*t)), t);
    }

    // "Voies" of the settings: two different channels from 1 to 4.
    void paireDeVoies_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("premiere"); // 0: refused
        QTest::addColumn<int>("seconde");
        QTest::newRow("1,2") << "1,2" << 1 << 2;
        QTest::newRow("3,4") << "3,4" << 3 << 4;
        QTest::newRow("4;1") << "4;1" << 4 << 1;
        QTest::newRow("blancs") << " 2 3 " << 2 << 3;
        QTest::newRow("4 est la dernière") << "4,3" << 4 << 3;
        QTest::newRow("5 est de trop") << "4,5" << 0 << 0;
        QTest::newRow("0") << "0,1" << 0 << 0;
        QTest::newRow("la même") << "2,2" << 0 << 0;
        QTest::newRow("une seule") << "3" << 0 << 0;
        QTest::newRow("trois") << "1,2,3" << 0 << 0;
        QTest::newRow("CH") << "CH3,CH4" << 0 << 0;
    }
    void paireDeVoies() {
        QFETCH(QString, texte);
        QFETCH(int, premiere);
        QFETCH(int, seconde);
        const std::optional<TPaireVoies> p = LitPaireVoies(texte);
        QCOMPARE(p.has_value(), premiere != 0);
        if (p) {
            QCOMPARE(p->premiere, premiere);
            QCOMPARE(p->seconde, seconde);
        }
    }

    // The modes' channels 1 and 2 go to the scope's 3 and 4: display,
    // scale, measurement and curve.
    void paireSurLeTds() {
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("j.txt")));
        TTvcScript tvc;
        tvc.reponses[QStringLiteral("SEL:CH4?")] = QStringLiteral("1");
        tvc.reponses[QStringLiteral("CH3:SCA?")] = QStringLiteral("5.0E-1");
        tvc.reponses[QStringLiteral("MEASU:IMM:SOU CH4; TYP FREQ; VAL?")] =
            QStringLiteral("1.0E3");
        TSessionInstrument s(tvc, journal);
        s.FixePaire({3, 4});
        QVERIFY(s.active(2));
        QCOMPARE(s.Sensibilite(1), 0.5);
        QCOMPARE(s.Mesure(2, TMesureDemandee::De(QStringLiteral("FREQ"))), 1000.0);
        VecteurOsc v{}, t{};
        double mini = 0, maxi = 0, xInc = 0;
        int n = 0;
        QVERIFY_THROWS_EXCEPTION(Erreur, s.LitVoie(1, v, t, mini, maxi, n, xInc));
        QCOMPARE(tvc.ecrits, (QStringList{"SEL:CH4?", "CH3:SCA?",
                                          "MEASU:IMM:SOU CH4; TYP FREQ; VAL?", "CH3:SCA?",
                                          "DATA:SOURCE CH3", "CURVe?", "WFMPre:CH3?"}));
    }

    // A catalogue entry that names its type: the TDS still gets the command
    // text as it stands; with no command text, the type's mnemonic.
    void mesureTds_data() {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("envoyee");
        QTest::newRow("texte de la commande") << "CRMs" << "MEASU:IMM:SOU CH1; TYP CRMs; VAL?";
        QTest::newRow("nom du catalogue") << "PK2PK" << "MEASU:IMM:SOU CH1; TYP PK2PK; VAL?";
    }
    void mesureTds() {
        QFETCH(QString, commande);
        QFETCH(QString, envoyee);
        QTemporaryDir d;
        TJournal journal(d.filePath(QStringLiteral("j.txt")));
        TTvcScript tvc;
        tvc.reponses[envoyee] = QStringLiteral("9.9E37");
        TSessionInstrument s(tvc, journal);
        // The scope's "no value".
        QVERIFY(std::isnan(s.Mesure(1, TMesureDemandee::De(commande))));
        TMesureDemandee seulType{QString(), TTypeMesure::Periode};
        tvc.reponses[QStringLiteral("MEASU:IMM:SOU CH1; TYP PERIod; VAL?")] = QStringLiteral("1.0E-3");
        QCOMPARE(s.Mesure(1, seulType), 0.001);
        QCOMPARE(tvc.ecrits,
                 (QStringList{envoyee, QStringLiteral("MEASU:IMM:SOU CH1; TYP PERIod; VAL?")}));
    }
};

QTEST_GUILESS_MAIN(TestFamilles)
#include "test_familles.moc"
