// The channel model: screen mapping, uncertainty, value texts, default table
// and checked vectors.
#include "data/nombres.h"
#include "data/voies.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

QString avecSeparateur(QString texte, QChar sep) {
    texte.replace(QChar('.'), sep);
    return texte;
}
} // namespace

class TestVoies : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        FixeSeparateurDecimal(QChar('.'));
        dureeEcran = 0;
        resolutionTemps = 0;
        resolutionTension[1] = resolutionTension[2] = 0;
    }

    void grandeurToEcran_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("dB");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("attendu");
        QTest::newRow("lineaire") << 2.0 << 10.0 << false << false << 3.0 << 16;
        QTest::newRow("lineaire negatif") << 2.0 << 10.0 << false << false << -8.0 << -6;
        QTest::newRow("pair 2.5") << 1.0 << 0.0 << false << false << 2.5 << 2;
        QTest::newRow("pair 3.5") << 1.0 << 0.0 << false << false << 3.5 << 4;
        QTest::newRow("pair -2.5") << 1.0 << 0.0 << false << false << -2.5 << -2;
        QTest::newRow("pas un demi") << 1.0 << 0.0 << false << false << 2.5000001 << 3;
        QTest::newRow("NaN") << 1.0 << 5.0 << false << false << NaN << 0;
        QTest::newRow("infini") << 1.0 << 5.0 << false << false << Inf << 0;
        QTest::newRow("trop grand") << 1.0 << 5.0 << false << false << 1e300 << 0;
        QTest::newRow("au-dela d'un int") << 1.0 << 0.0 << false << false << 3e9 << 0;
        QTest::newRow("echelle NaN") << NaN << 0.0 << false << false << 1.0 << 0;
        // 10, 100 and 1000 fall 100 pixels apart.
        QTest::newRow("log 1") << 100.0 << 50.0 << true << false << 1.0 << 50;
        QTest::newRow("log 10") << 100.0 << 50.0 << true << false << 10.0 << 150;
        QTest::newRow("log 100") << 100.0 << 50.0 << true << false << 100.0 << 250;
        QTest::newRow("log 1000") << 100.0 << 50.0 << true << false << 1000.0 << 350;
        QTest::newRow("log 0") << 100.0 << 50.0 << true << false << 0.0 << 0;
        QTest::newRow("log negatif") << 100.0 << 50.0 << true << false << -10.0 << 0;
        QTest::newRow("log NaN") << 100.0 << 50.0 << true << false << NaN << 0;
        QTest::newRow("dB 10") << 1.0 << 100.0 << false << true << 10.0 << 120;
        QTest::newRow("dB 0.1") << 1.0 << 100.0 << false << true << 0.1 << 80;
        QTest::newRow("dB 0") << 1.0 << 100.0 << false << true << 0.0 << 0;
        QTest::newRow("dB negatif") << 1.0 << 100.0 << false << true << -1.0 << 0;
        // Both flags: log10 first, then 20 log10 of that.
        QTest::newRow("log puis dB") << 1.0 << 0.0 << true << true << 1e10 << 20;
        QTest::newRow("log puis dB de 0") << 1.0 << 7.0 << true << true << 1.0 << 0;
    }
    void grandeurToEcran() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, log);
        QFETCH(bool, dB);
        QFETCH(double, x);
        QFETCH(int, attendu);
        Tvoie v;
        v.a = a;
        v.b = b;
        v.AxeLog = log;
        v.AxedB = dB;
        QCOMPARE(v.GrandeurToEcran(x), attendu);
    }

    void grandeurToEcranOsc_data() {
        QTest::addColumn<int>("indice");
        QTest::addColumn<double>("echantillon");
        QTest::addColumn<int>("attendu");
        QTest::newRow("premier") << 0 << 1.5 << 4;
        QTest::newRow("dernier") << 5000 << -2.0 << -3;
        QTest::newRow("pair") << 7 << 0.75 << 2; // 2 * 0.75 + 1 = 2.5
        QTest::newRow("NaN") << 3 << NaN << 0;
        QTest::newRow("trop grand") << 3 << 1e200 << 0;
        QTest::newRow("indice 5001") << 5001 << 1.5 << 0;
        QTest::newRow("indice -1") << -1 << 1.5 << 0;
        QTest::newRow("indice enorme") << std::numeric_limits<int>::max() << 1.5 << 0;
    }
    void grandeurToEcranOsc() {
        QFETCH(int, indice);
        QFETCH(double, echantillon);
        QFETCH(int, attendu);
        TvoieOsc v;
        v.a = 2;
        v.b = 1;
        v.valeur.fill(echantillon);
        QCOMPARE(v.GrandeurToEcran(indice), attendu);
    }

    void setIncertitude_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("numVoie");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<double>("attendu");
        // dureeEcran 0.01 s, CH1 0.1 V, CH2 0.4 V of resolution.
        QTest::newRow("aucune") << int(ciNone) << 1 << 3.0 << 0.0;
        QTest::newRow("frequence 1000 Hz") << int(ciFreq) << 1 << 1000.0 << 1e6 * 0.01 / 1024;
        QTest::newRow("temps") << int(ciTemps) << 1 << 0.5 << 0.01 / 1024;
        QTest::newRow("tension CH1") << int(ciTension) << 1 << 2.0 << 0.1;
        QTest::newRow("tension CH2") << int(ciTension) << 2 << 2.0 << 0.4;
        QTest::newRow("efficace CH2") << int(ciTensionEff) << 2 << 2.0 << 0.1;
        QTest::newRow("NaN") << int(ciFreq) << 1 << NaN << 0.0;
        QTest::newRow("NaN tension") << int(ciTension) << 2 << NaN << 0.0;
        QTest::newRow("entree 3") << int(ciTension) << 3 << 2.0 << 0.0;
        QTest::newRow("entree 0") << int(ciTensionEff) << 0 << 2.0 << 0.0;
    }
    void setIncertitude() {
        QFETCH(int, mode);
        QFETCH(int, numVoie);
        QFETCH(double, valeur);
        QFETCH(double, attendu);
        dureeEcran = 0.01;
        resolutionTemps = dureeEcran / 1024;
        resolutionTension[1] = 0.1;
        resolutionTension[2] = 0.4;
        Tvoie v;
        v.CalculIncertitude = static_cast<TCalculIncertitude>(mode);
        v.NumVoie = numVoie;
        v.valeurCourante = valeur;
        v.incertitudeCourante = 99;
        v.SetIncertitude();
        QCOMPARE(v.incertitudeCourante, attendu);
    }
    void incertitudeFrequenceArrondie() {
        dureeEcran = 0.01;
        resolutionTemps = dureeEcran / 1024;
        Tvoie v;
        v.CalculIncertitude = ciFreq;
        v.valeurCourante = 1000;
        v.SetIncertitude();
        QCOMPARE(FormatGeneral(v.incertitudeCourante, 3, QChar('.')), QStringLiteral("9.77"));
    }

    void strValeur_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("attendu");
        const QString degre = QStringLiteral("°");
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            const QByteArray l = sep == QChar('.') ? "point " : "virgule ";
            const auto ligne = [&](const char* nom, const QString& unite, double x, const char* a) {
                QTest::newRow(l + nom)
                    << sep << unite << x << avecSeparateur(QString::fromUtf8(a), sep);
            };
            ligne("mV 4 chiffres", "V", 0.001234567, "1.235 mV");
            ligne("mV", "V", 0.0125, "12.5 mV");
            ligne("degre -0.5", degre, -0.5, "-0.5 °");
            ligne("degre -45.27", degre, -45.27, "-45.27 °");
            ligne("degre jamais prefixe", degre, 1234.5, "1235 °");
            ligne("degre petit", degre, 0.0004, "0.0004 °");
            ligne("zero", "V", 0.0, "0 V");
            ligne("kHz", "Hz", 12346.0, "12.35 kHz");
            ligne("unite vide", "", -3.01, "-3.01 ");
            ligne("NaN", "V", NaN, "erreur");
            ligne("NaN degre", degre, NaN, "erreur");
            // Below 0.999 a prefix is taken, never by radians nor decibels.
            ligne("V au seuil", "V", 0.999, "0.999 V");
            ligne("V sous le seuil", "V", 0.9989, "998.9 mV");
            ligne("radian au seuil", "rad", 0.999, "0.999 rad");
            ligne("radian sous le seuil", "rad", -0.9989, "-0.9989 rad");
            ligne("radian jamais prefixe", "rad", -0.0785398, "-0.07854 rad");
            ligne("radian grand", "rad", 1234.5, "1235 rad");
            ligne("dB sous le seuil", "dB", -0.2717, "-0.2717 dB");
        }
    }
    void strValeur() {
        QFETCH(QChar, sep);
        QFETCH(QString, unite);
        QFETCH(double, x);
        QFETCH(QString, attendu);
        FixeSeparateurDecimal(sep);
        Tvoie v;
        v.Unite = unite;
        QCOMPARE(v.StrValeur(x), attendu);
    }

    void affVoltmetre_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<bool>("dB");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("attendu");
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            const QByteArray l = sep == QChar('.') ? "point " : "virgule ";
            QTest::newRow(l + "tension") << sep << "Ve"
                                         << "V" << false << 1.5 << avecSeparateur("Ve=1.5 V", sep);
            QTest::newRow(l + "mV") << sep << "Vs"
                                    << "V" << false << 0.0125 << avecSeparateur("Vs=12.5 mV", sep);
            QTest::newRow(l + "erreur") << sep << "f"
                                        << "Hz" << false << NaN << "f=erreur";
            QTest::newRow(l + "gain dB")
                << sep << "G"
                << "" << true << std::pow(10.0, -3.01 / 20) << avecSeparateur("G=-3.01 dB", sep);
            QTest::newRow(l + "gain 0 dB") << sep << "G"
                                           << "" << true << 1.0 << "G=0 dB";
            // Decibels never take a prefix, on either side of its threshold.
            QTest::newRow(l + "dB au seuil")
                << sep << "G"
                << "" << true << std::pow(10.0, -0.999 / 20) << avecSeparateur("G=-0.999 dB", sep);
            QTest::newRow(l + "dB sous le seuil") << sep << "G"
                                                  << "" << true << std::pow(10.0, -0.9989 / 20)
                                                  << avecSeparateur("G=-0.9989 dB", sep);
            QTest::newRow(l + "dB petit") << sep << "G"
                                          << "" << true << std::pow(10.0, -0.2717 / 20)
                                          << avecSeparateur("G=-0.2717 dB", sep);
            QTest::newRow(l + "phase en radians")
                << sep << "…"
                << "rad" << false << -0.0785398 << avecSeparateur("…=-0.07854 rad", sep);
        }
    }
    void affVoltmetre() {
        QFETCH(QChar, sep);
        QFETCH(QString, nom);
        QFETCH(QString, unite);
        QFETCH(bool, dB);
        QFETCH(double, valeur);
        QFETCH(QString, attendu);
        FixeSeparateurDecimal(sep);
        Tvoie v;
        v.Nom = nom;
        v.Unite = unite;
        v.AxedB = dB;
        v.valeurCourante = valeur;
        QCOMPARE(v.AffVoltmetre(), attendu);
    }

    void affVoltmetreDBSansLogarithme_data() {
        QTest::addColumn<double>("valeur");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("moins zero") << -0.0;
        QTest::newRow("negatif") << -0.5;
    }
    void affVoltmetreDBSansLogarithme() {
        QFETCH(double, valeur);
        Tvoie v;
        v.Nom = QStringLiteral("G");
        v.AxedB = true;
        v.valeurCourante = valeur;
        QVERIFY_THROWS_EXCEPTION(EMathError, v.AffVoltmetre());
    }

    void constructeurs() {
        const Tvoie v;
        QCOMPARE(v.mini, 0.0);
        QCOMPARE(v.maxi, 1.0);
        QVERIFY(v.Nom.isEmpty() && v.Unite.isEmpty() && v.Commentaire.isEmpty());
        QVERIFY(!v.Active);
        QVERIFY(v.Positive);
        QCOMPARE(v.CalculIncertitude, ciNone);
        QCOMPARE(v.NumVoie, 1);
        QCOMPARE(v.a, 1.0);
        QCOMPARE(v.b, 0.0);
        QVERIFY(!v.AxeLog && !v.AxedB);
        QCOMPARE(v.couleur, 0u);
        QVERIFY(!v.LabelVoie && !v.GBvoie);
        QCOMPARE(v.valeur[5000], 0.0);
        QCOMPARE(v.incertitude[0], 0.0);

        const TvoieOsc o;
        QCOMPARE(o.Nom, QStringLiteral("V"));
        QCOMPARE(o.Unite, QStringLiteral("V"));
        QCOMPARE(o.Signif, QStringLiteral("tension"));
        QVERIFY(o.Active);
        QCOMPARE(o.maxi, 1.0);
        QCOMPARE(o.a, 0.0);
        QCOMPARE(o.valeur[2500], 0.0);
    }

    void tableParDefaut_data() {
        QTest::addColumn<int>("voie");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QString>("signif");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("numVoie");
        QTest::addColumn<QColor>("couleur");
        QTest::newRow("0") << 0 << 100.0 << 10000.0 << "f"
                           << "FREQ"
                           << "Hz" << QStringLiteral("Fréquence") << int(ciFreq) << 1
                           << QColor(0, 0, 0);
        QTest::newRow("1") << 1 << 0.0 << 5.0 << "Ve"
                           << "CRMS"
                           << "V"
                           << "Tension efficace" << int(ciTensionEff) << 1 << QColor(255, 0, 0);
        QTest::newRow("2") << 2 << 0.0 << 5.0 << "Vs"
                           << "CRMS"
                           << "V"
                           << "Tension efficace" << int(ciTensionEff) << 2 << QColor(0, 128, 0);
    }
    void tableParDefaut() {
        QFETCH(int, voie);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(QString, nom);
        QFETCH(QString, command);
        QFETCH(QString, unite);
        QFETCH(QString, signif);
        QFETCH(int, mode);
        QFETCH(int, numVoie);
        QFETCH(QColor, couleur);
        Tvoie v;
        v.Commentaire = QStringLiteral("garde");
        v.Affecte(VoieDefaut[voie]);
        QCOMPARE(v.mini, mini);
        QCOMPARE(v.maxi, maxi);
        QCOMPARE(v.Nom, nom);
        QCOMPARE(v.Command, command);
        QCOMPARE(v.Unite, unite);
        QCOMPARE(v.Signif, signif);
        QVERIFY(v.Active);
        QVERIFY(v.Positive);
        QCOMPARE(int(v.CalculIncertitude), mode);
        QCOMPARE(v.NumVoie, numVoie);
        QCOMPARE(v.Commentaire, QStringLiteral("garde"));
        QCOMPARE(CouleurVersQColor(CouleurDefaut[voie]), couleur);
    }
    void couleurBGR() { QCOMPARE(CouleurVersQColor(0x00332211u), QColor(0x11, 0x22, 0x33)); }

    void calculIncertitudeDepuis_data() {
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("attendu");
        for (int i = 0; i <= 4; ++i)
            QTest::addRow("%d", i) << i << i;
        QTest::newRow("5") << 5 << int(ciTemps);
        QTest::newRow("-1") << -1 << int(ciTemps);
    }
    void calculIncertitudeDepuis() {
        QFETCH(int, valeur);
        QFETCH(int, attendu);
        QCOMPARE(int(CalculIncertitudeDepuis(valeur, ciTemps)), attendu);
    }

    void vecteurIndicesVerifies_data() {
        QTest::addColumn<int>("indice");
        QTest::newRow("5001") << 5001;
        QTest::newRow("-1") << -1;
        QTest::newRow("int min") << std::numeric_limits<int>::min();
    }
    void vecteurIndicesVerifies() {
        QFETCH(int, indice);
        // Guards on both sides: a write past either end would land in them.
        struct {
            double avant = 1;
            TVecteur v;
            double apres = 2;
        } bloc;
        bloc.v.fill(3);
        QVERIFY_THROWS_EXCEPTION(Erreur, bloc.v[indice] = 7);
        const TVecteur& lecture = bloc.v;
        QVERIFY_THROWS_EXCEPTION(Erreur, (void)lecture[indice]);
        QCOMPARE(bloc.avant, 1.0);
        QCOMPARE(bloc.apres, 2.0);
        for (int i = 0; i <= IndiceMax; ++i)
            if (bloc.v[i] != 3) QFAIL(qPrintable(QStringLiteral("entrée %1 changée").arg(i)));
        bloc.v[0] = 4;
        bloc.v[IndiceMax] = 5;
        QCOMPARE(bloc.v.data()[0], 4.0);
        QCOMPARE(bloc.v.data()[5000], 5.0);
    }
};

QTEST_GUILESS_MAIN(TestVoies)
#include "test_voies.moc"
