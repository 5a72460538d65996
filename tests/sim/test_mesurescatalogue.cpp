// The simulated oscilloscope answers the multimeter's cycle: the three
// scale queries, then one immediate measurement per channel, for every
// type word of the default catalogue, on both inputs, as the RC model's
// theory gives them; 9.9E37 where a real scope cannot measure.
#include "data/catalogue.h"
#include "data/nombres.h"
#include "sim/oscillosimule.h"
#include "support/localefr.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pas = 9.9e37; // the scope's answer for "no value"

QString Demande(TOscilloSimule& s, const QString& message) {
    s.Ecrit(message);
    const std::optional<QString> r = s.Lit();
    return r ? *r : QStringLiteral("<pas de réponse>");
}

QString Requete(int voie, const QString& type) {
    return QStringLiteral("MEASU:IMM:SOU CH%1; TYP %2; VAL?").arg(voie).arg(type);
}

// A 1 kHz sine of 2 V peak on CH1 and the RC low-pass cut at 1 kHz: CH2 is
// the same sine, 1/sqrt(2) as large and 45 degrees late. The record holds
// 2500 samples 1 us apart, the trigger (t = 0) at sample 1250.
constexpr double F = 1000;
constexpr double A = 2;

double Crete(int voie) {
    return voie == 1 ? A : A / std::numbers::sqrt2;
}
double Phase(int voie) {
    return voie == 1 ? 0 : -std::numbers::pi / 4;
}

// What a TDS gives for `type` on this signal.
double Theorie(const QString& type, int voie) {
    const double T = 1 / F;
    const double c = Crete(voie);
    if (type == QLatin1String("FREQ")) return F;
    if (type == QLatin1String("PERI")) return T;
    if (type == QLatin1String("CRMS")) return c / std::numbers::sqrt2;
    if (type == QLatin1String("CMEAN")) return 0;
    // Rise and fall between 10 % and 90 % of the peak-to-peak: the sine
    // goes from -0.8 c to 0.8 c.
    if (type == QLatin1String("RISE") || type == QLatin1String("FALL"))
        return T * std::asin(0.8) / std::numbers::pi;
    if (type == QLatin1String("PWIDTH") || type == QLatin1String("NWIDTH")) return T / 2;
    // Over the record's samples: 2.5 periods of 1000 samples each, so the
    // squares average to c^2/2 exactly, and the peaks fall on samples.
    if (type == QLatin1String("RMS")) return c / std::numbers::sqrt2;
    if (type == QLatin1String("MAXI")) return c;
    if (type == QLatin1String("MINI")) return -c;
    if (type == QLatin1String("PK2PK")) return 2 * c;
    if (type == QLatin1String("MEAN")) {
        // Half a period more than a whole number of periods: the mean is
        // not zero once the sine is shifted.
        double somme = 0;
        for (int i = 0; i < 2500; ++i)
            somme += c * std::sin(2 * std::numbers::pi * F * (i - 1250) * 1e-6 + Phase(voie));
        return somme / 2500;
    }
    qFatal("type %s sans théorie", qPrintable(type));
}

} // namespace

class TestMesuresCatalogue : public QObject {
    Q_OBJECT
private slots:
    // The exact exchange of one multimeter cycle, headers off.
    void echelles() {
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF"));
        QCOMPARE(Demande(s, QStringLiteral("HOR:SCA?")), QStringLiteral("2.5E-4"));
        QCOMPARE(Demande(s, QStringLiteral("CH1:SCA?")), QStringLiteral("1.0E0"));
        s.SetVoltsParDivision(2, 0.5);
        QCOMPARE(Demande(s, QStringLiteral("CH2:SCA?")), QStringLiteral("5.0E-1"));
        // A channel that is not displayed still has its scale.
        s.SetVoieAffichee(2, false);
        QCOMPARE(Demande(s, QStringLiteral("CH2:SCA?")), QStringLiteral("5.0E-1"));
        QCOMPARE(s.ReponsesEnAttente(), 0);
    }

    void mesures_data() {
        QTest::addColumn<int>("voie");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("attendu");
        for (const TDescriptionMesure& d : CatalogueDefaut) {
            for (int voie = 1; voie <= 2; ++voie) {
                const QString type = QString::fromLatin1(d.Command);
                QTest::addRow("CH%d %s", voie, d.Command) << voie << type << Theorie(type, voie);
            }
        }
    }
    void mesures() {
        QFETCH(int, voie);
        QFETCH(QString, type);
        QFETCH(double, attendu);
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF"));
        QCOMPARE(s.Frequence(), F);
        QCOMPARE(s.Amplitude(), A);
        QCOMPARE(s.Coupure(), F);
        const QString reponse = Demande(s, Requete(voie, type));
        // One number, read as the instrument layer reads it: with a point,
        // whatever the locale.
        double valeur = 0;
        try {
            valeur = ConvertitNombre(reponse, QChar('.'));
        } catch (const EConvertError&) {
            QFAIL(qPrintable(QStringLiteral("réponse illisible : ") + reponse));
        }
        QVERIFY2(std::fabs(valeur - attendu) <=
                     1e-3 * std::max(std::fabs(attendu), Crete(voie) * 1e-3),
                 qPrintable(QStringLiteral("%1 au lieu de %2").arg(reponse).arg(attendu)));
    }

    // At the cut-off the output's RMS is that of the input over sqrt(2).
    void rapportALaCoupure() {
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF"));
        const double ve =
            ConvertitNombre(Demande(s, Requete(1, QStringLiteral("CRMS"))), QChar('.'));
        const double vs =
            ConvertitNombre(Demande(s, Requete(2, QStringLiteral("CRMS"))), QChar('.'));
        QVERIFY2(std::fabs(vs / ve - 1 / std::numbers::sqrt2) < 1e-4,
                 qPrintable(QString::number(vs / ve)));
        // Ten times higher, a tenth as large (first order: 1/sqrt(101)).
        s.SetFrequence(10 * F);
        s.SetSecondesParDivision(25e-6);
        const double vs10 =
            ConvertitNombre(Demande(s, Requete(2, QStringLiteral("CRMS"))), QChar('.'));
        const double f10 =
            ConvertitNombre(Demande(s, Requete(2, QStringLiteral("FREQ"))), QChar('.'));
        QVERIFY2(std::fabs(vs10 / ve - 1 / std::sqrt(101.0)) < 1e-4,
                 qPrintable(QString::number(vs10 / ve)));
        QCOMPARE(f10, 10 * F);
    }

    // A flat channel (the generator at 0.5 V, no swing): no cycle, so no
    // timing and no cycle measurement; the record's levels are still
    // measured.
    void voiePlate_data() {
        QTest::addColumn<int>("voie");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("attendu");
        for (const TDescriptionMesure& d : CatalogueDefaut) {
            const QString type = QString::fromLatin1(d.Command);
            double attendu = Pas;
            if (type == QLatin1String("MEAN") || type == QLatin1String("RMS") ||
                type == QLatin1String("MINI") || type == QLatin1String("MAXI"))
                attendu = 0.5;
            else if (type == QLatin1String("PK2PK"))
                attendu = 0;
            for (int voie = 1; voie <= 2; ++voie)
                QTest::addRow("CH%d %s", voie, d.Command) << voie << type << attendu;
        }
    }
    void voiePlate() {
        QFETCH(int, voie);
        QFETCH(QString, type);
        QFETCH(double, attendu);
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF"));
        s.SetAmplitude(0);
        s.SetDecalage(0.5);
        const QString reponse = Demande(s, Requete(voie, type));
        if (attendu == Pas) {
            QCOMPARE(reponse, QStringLiteral("9.9E37"));
            return;
        }
        QVERIFY2(std::fabs(ConvertitNombre(reponse, QChar('.')) - attendu) < 1e-9,
                 qPrintable(reponse));
    }

    // A channel that is not displayed measures nothing at all.
    void voieEteinte() {
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF;SEL:CH2 OFF"));
        for (const TDescriptionMesure& d : CatalogueDefaut)
            QCOMPARE(Demande(s, Requete(2, QString::fromLatin1(d.Command))),
                     QStringLiteral("9.9E37"));
        QCOMPARE(Demande(s, Requete(1, QStringLiteral("FREQ"))), QStringLiteral("1.0E3"));
    }

    // The replies do not depend on the C library's locale.
    void localeFrancaise() {
        EXIGE_LOCALE_FRANCAISE(localefr::Disponible());
        QStringList point;
        {
            TOscilloSimule s;
            s.Ecrit(QStringLiteral("HEAD OFF"));
            for (const TDescriptionMesure& d : CatalogueDefaut)
                point << Demande(s, Requete(2, QString::fromLatin1(d.Command)));
            point << Demande(s, QStringLiteral("HOR:SCA?;CH2:SCA?"));
        }
        localefr::TLocaleFrancaise fr;
        QVERIFY(fr.actif());
        TOscilloSimule s;
        s.Ecrit(QStringLiteral("HEAD OFF"));
        QStringList francais;
        for (const TDescriptionMesure& d : CatalogueDefaut)
            francais << Demande(s, Requete(2, QString::fromLatin1(d.Command)));
        francais << Demande(s, QStringLiteral("HOR:SCA?;CH2:SCA?"));
        QCOMPARE(francais, point);
        for (const QString& r : francais.mid(0, francais.size() - 1)) {
            QVERIFY2(!r.contains(QLatin1Char(',')), qPrintable(r));
            ConvertitNombre(r, QChar('.')); // throws on anything but one number
        }
        QCOMPARE(francais.last(), QStringLiteral("2.5E-4;1.0E0"));
    }
};

QTEST_GUILESS_MAIN(TestMesuresCatalogue)
#include "test_mesurescatalogue.moc"
