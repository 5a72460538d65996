// The fast paths against their plain forms (tests/fuzz/references.h) on
// generated inputs, so that every test run checks what the fuzz harness
// fuzz_rapides checks at random: number reading and formatting, Windows-1252
// encoding, reply cutting, curve conversion; and the simulator's RC output
// against the whole-period integration it replaces.

#include "fuzz/references.h"

#include "data/nombres.h"
#include "data/texte.h"
#include "scope/session.h"
#include "sim/modelesignal.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// The RC low-pass output integrated over the whole period for each value.
namespace rc {

constexpr double DeuxPi = 2.0 * std::numbers::pi;

// Phase of t within the period, in [0, 1).
double FractionPeriode(double f, double t) {
    double p = f * t;
    p -= std::floor(p);
    return p < 1.0 ? p : 0.0;
}

// u - (1 - exp(-u)), without the cancellation of the plain form for small u.
double ResteExponentiel(double u) {
    if (u < 1e-3) return u * u * (0.5 - u * (1.0 / 6.0 - u * (1.0 / 24.0 - u / 120.0)));
    return u + std::expm1(-u);
}

// One straight piece of the input over one period: a + b (t - debut).
struct Segment {
    double debut;
    double duree;
    double a;
    double b;
};

// First-order low-pass (tau y' + y = x) over one straight piece, from the
// output y0 at its start to the output after s seconds.
double Propage(double y0, const Segment& seg, double s, double tau) {
    const double u = s / tau;
    const double unMoinsE = -std::expm1(-u);
    return y0 * (1.0 - unMoinsE) + seg.a * unMoinsE + seg.b * tau * ResteExponentiel(u);
}

double PasseBas(const TModeleSignal& m, double t) {
    const TGenerateur& g = m.generateur;
    const double coupure = m.coupure;
    const double tau = 1.0 / (DeuxPi * coupure);
    const double T = 1.0 / g.frequence;
    if (g.forme == foSinus) {
        const std::complex<double> h = m.Transmittance(g.frequence);
        return g.decalage + g.amplitude * std::abs(h) *
                                std::sin(DeuxPi * FractionPeriode(g.frequence, t) + std::arg(h));
    }
    // Square and triangle are straight pieces: the periodic solution is found
    // from its value at the start of the period, y0 = y(T).
    std::vector<Segment> segments;
    const double o = g.decalage;
    const double a = g.amplitude;
    if (g.forme == foCarre) {
        segments = {{0.0, T / 2, o + a, 0.0}, {T / 2, T / 2, o - a, 0.0}};
    } else {
        const double pente = 4.0 * a / T;
        segments = {{0.0, T / 4, o, pente},
                    {T / 4, T / 2, o + a, -pente},
                    {3 * T / 4, T / 4, o - a, pente}};
    }
    // y(T) = alpha y0 + beta, with alpha = exp(-T / tau): beta is y(T) from y0 = 0.
    double beta = 0.0;
    for (const Segment& seg : segments)
        beta = Propage(beta, seg, seg.duree, tau);
    double y = beta / -std::expm1(-T / tau);
    const double u = FractionPeriode(g.frequence, t) * T;
    for (const Segment& seg : segments) {
        if (u < seg.debut + seg.duree || &seg == &segments.back())
            return Propage(y, seg, u - seg.debut, tau);
        y = Propage(y, seg, seg.duree, tau);
    }
    return y;
}

} // namespace rc

bool MemesBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The result of a reading: the value's bits or the error's text.
std::optional<double> Lit(const QString& texte, QChar sep, bool rapide, QString& erreur) {
    try {
        return rapide ? ConvertitNombre(texte, sep) : reference::ConvertitNombre(texte, sep);
    } catch (const EConvertError& e) {
        erreur = e.texte();
        return std::nullopt;
    }
}

QString Hasard(QRandomGenerator& alea, const QString& alphabet, int longueurMaxi) {
    QString t;
    const int n = int(alea.bounded(longueurMaxi + 1));
    for (int i = 0; i < n; ++i)
        t += alphabet[qsizetype(alea.bounded(int(alphabet.size())))];
    return t;
}

// Doubles near halfway points of 4, 7 and 15 digits, decimal and binary
// ties, subnormals, bounds, and plain random bits.
std::vector<double> Valeurs() {
    std::vector<double> v{0.1,       0.5,      1234567.5, 1234568.5, 0.00012345675, 999999.95,
                          9999999.5, 1.5e-323, 2.5e-310,  5e-324,    1e300,         -0.0,
                          1e-5,      12345678, 99999.995, 0.0001,    0.000099999995};
    QRandomGenerator alea(42);
    for (int i = 0; i < 3000; ++i) {
        // d.ddd5 x 10^e for 4, 7 and 15 significant digits: on or next to the tie.
        const int chiffres = (i % 3 == 0) ? 4 : (i % 3 == 1) ? 7 : 15;
        QString texte = QString::number(alea.bounded(1, 10));
        for (int k = 1; k < chiffres; ++k)
            texte += QChar('0' + int(alea.bounded(10)));
        texte += QStringLiteral("5E%1").arg(int(alea.bounded(-30, 30)) - chiffres);
        double x = reference::ConvertitNombre(texte, QChar('.'));
        x = std::nextafter(x, -INFINITY);
        for (int k = 0; k < 3; ++k, x = std::nextafter(x, INFINITY))
            v.push_back(i % 2 ? x : -x);
        // Binary ties: a whole number plus one half.
        v.push_back(double(alea.bounded(1, 1 << 24)) + 0.5);
        quint64 bits = alea.generate64();
        double b;
        std::memcpy(&b, &bits, sizeof b);
        v.push_back(b);
        v.push_back(std::ldexp(double(alea.generate()), int(alea.bounded(-1100, -1000))));
    }
    return v;
}

} // namespace

class TestCheminsRapides : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // Halfway cases keep their rounding away from zero.
    void arrondiAuMilieu_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("chiffres");
        QTest::addColumn<QString>("texte");
        QTest::newRow("1234567.5 en 7") << 1234567.5 << 7 << "1234568";
        QTest::newRow("1234568.5 en 7") << 1234568.5 << 7 << "1234569";
        QTest::newRow("-1234568.5 en 7") << -1234568.5 << 7 << "-1234569";
        QTest::newRow("0.125 en 2") << 0.125 << 2 << "0.13";
        QTest::newRow("2.5 en 1") << 2.5 << 1 << "3";
        QTest::newRow("9999999.5 en 7") << 9999999.5 << 7 << "1E7";
    }
    void arrondiAuMilieu() {
        QFETCH(double, x);
        QFETCH(int, chiffres);
        QFETCH(QString, texte);
        QCOMPARE(FormatGeneral(x, chiffres, QChar('.')), texte);
        QCOMPARE(reference::FormatGeneral(x, chiffres, QChar('.')), texte);
    }

    void formatGeneral() {
        const std::vector<double> valeurs = Valeurs();
        for (const double x : valeurs) {
            for (const int chiffres : {1, 2, 4, 7, 15, 16, 17, 20}) {
                const QString simple = reference::FormatGeneral(x, chiffres, QChar(','));
                const QString rapide = FormatGeneral(x, chiffres, QChar(','));
                if (rapide != simple)
                    QFAIL(qPrintable(QStringLiteral("%1 en %2 chiffres : %3 au lieu de %4")
                                         .arg(x, 0, 'g', 17)
                                         .arg(chiffres)
                                         .arg(rapide, simple)));
                char octets[FormatGeneralMaxi];
                const int n = FormatGeneralOctets(octets, x, chiffres, ',');
                QCOMPARE(QByteArray(octets, n), simple.toLatin1());
            }
        }
    }

    void nombreToStrPoint_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::newRow("point") << QChar('.');
        QTest::newRow("virgule") << QChar(',');
        QTest::newRow("chiffre") << QChar('5');
        QTest::newRow("lettre de l'exposant") << QChar('E');
    }
    void nombreToStrPoint() {
        QFETCH(QChar, separateur);
        FixeSeparateurDecimal(separateur);
        for (const double x : Valeurs()) {
            const QString simple = reference::NombreToStrPoint(x, separateur);
            QCOMPARE(NombreToStrPoint(x), simple);
            char octets[FormatGeneralMaxi];
            const int n = NombreToStrPointOctets(octets, x);
            QCOMPARE(QByteArray(octets, n), simple.toLatin1());
        }
    }

    void lecture() {
        QRandomGenerator alea(7);
        const QString alphabet = QStringLiteral("0123456789000.,eE+- 9x\u00e9");
        for (int i = 0; i < 50000; ++i) {
            const QString texte = Hasard(alea, alphabet, i % 10 == 0 ? 80 : 14);
            for (const QChar sep : {QChar('.'), QChar(',')}) {
                QString erreurRapide, erreurSimple;
                const auto rapide = Lit(texte, sep, true, erreurRapide);
                const auto simple = Lit(texte, sep, false, erreurSimple);
                QCOMPARE(rapide.has_value(), simple.has_value());
                if (rapide)
                    QVERIFY2(MemesBits(*rapide, *simple), qPrintable(texte));
                else
                    QCOMPARE(erreurRapide, erreurSimple);
            }
        }
    }

    void windows1252() {
        QRandomGenerator alea(11);
        // ASCII, Latin-1, the 0x80..0x9F block and its code points, other
        // characters, lone and paired surrogates.
        const std::vector<char16_t> unites{
            u'a',   u'\t',  0x7F,   0x80,   0x81,   0x9F,   0xA0,   0xA3,   0xB5,   0xFF,   0x100,
            0x20AC, 0x2026, 0x0178, 0x017E, 0x2122, 0xD834, 0xDD1E, 0xDC00, 0xDBFF, 0xFFFD, 0xFFFF};
        for (int i = 0; i < 20000; ++i) {
            QString texte;
            const int n = int(alea.bounded(12));
            for (int k = 0; k < n; ++k)
                texte += QChar(unites[size_t(alea.bounded(int(unites.size())))]);
            QCOMPARE(VersWindows1252(texte), reference::VersWindows1252(texte));
        }
        const QStringList lignes{QStringLiteral("£1 NOM VAR"), QString(), QStringLiteral("µs…")};
        QByteArray attendu;
        for (const QString& l : lignes)
            attendu += reference::VersWindows1252(l) + "\r\n";
        QCOMPARE(LignesWindows1252(lignes), attendu);
    }

    void decoupe() {
        QRandomGenerator alea(13);
        const QString alphabet = QStringLiteral(",,;;\"\" \t\r\n12-ab");
        for (int i = 0; i < 30000; ++i) {
            const QString texte = Hasard(alea, alphabet, 16);
            for (const QChar d : {QChar(','), QChar(';')})
                QCOMPARE(DecoupeReponse(texte, d), reference::DecoupeReponse(texte, d));
        }
    }

    // Values, times, where the conversion stops and its error.
    void courbe() {
        QRandomGenerator alea(17);
        const QString alphabet = QStringLiteral("0123456789,,,,-- .\"");
        auto rv = std::make_unique<VecteurOsc>(), rt = std::make_unique<VecteurOsc>();
        auto sv = std::make_unique<VecteurOsc>(), st = std::make_unique<VecteurOsc>();
        for (int i = 0; i < 20000; ++i) {
            const QString texte = Hasard(alea, alphabet, 40);
            const int points = int(alea.bounded(12));
            for (const QChar sep : {QChar('.'), QChar(',')}) {
                for (VecteurOsc* v : {rv.get(), rt.get(), sv.get(), st.get()})
                    v->fill(-7);
                QString erreurRapide, erreurSimple;
                int genreRapide = 0, genreSimple = 0;
                try {
                    ConvertitCourbe(texte, points, 3, 0.5, 1, 2, -1, sep, *rv, *rt);
                } catch (const EConvertError& e) {
                    genreRapide = 2;
                    erreurRapide = e.texte();
                } catch (const Erreur& e) {
                    genreRapide = 1;
                    erreurRapide = e.texte();
                }
                try {
                    reference::ConvertitCourbe(texte, points, 3, 0.5, 1, 2, -1, sep, *sv, *st);
                } catch (const EConvertError& e) {
                    genreSimple = 2;
                    erreurSimple = e.texte();
                } catch (const Erreur& e) {
                    genreSimple = 1;
                    erreurSimple = e.texte();
                }
                QCOMPARE(genreRapide, genreSimple);
                QCOMPARE(erreurRapide, erreurSimple);
                QVERIFY(std::memcmp(rv->data(), sv->data(), sizeof(double) * 12) == 0);
                QVERIFY(std::memcmp(rt->data(), st->data(), sizeof(double) * 12) == 0);
            }
        }
    }

    // The same doubles as the whole-period integration, also after each
    // change of a setting.
    void passeBas_data() {
        QTest::addColumn<int>("forme");
        QTest::newRow("carré") << int(foCarre);
        QTest::newRow("triangle") << int(foTriangle);
        QTest::newRow("sinus") << int(foSinus);
    }
    void passeBas() {
        QFETCH(int, forme);
        TModeleSignal m;
        m.generateur.forme = TFormeOnde(forme);
        QRandomGenerator alea(19);
        for (int reglage = 0; reglage < 40; ++reglage) {
            switch (reglage % 4) {
            case 0:
                m.generateur.frequence = 10 + alea.bounded(5000.0);
                break;
            case 1:
                m.coupure = 1 + alea.bounded(20000.0);
                break;
            case 2:
                m.generateur.amplitude = alea.bounded(10.0);
                break;
            default:
                m.generateur.decalage = alea.bounded(4.0) - 2;
            }
            for (int i = 0; i < 300; ++i) {
                const double t = (i - 150) * 1e-5 + alea.bounded(1e-6);
                QVERIFY2(MemesBits(m.Valeur(2, t), rc::PasseBas(m, t)),
                         qPrintable(QStringLiteral("réglage %1, t = %2").arg(reglage).arg(t)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCheminsRapides)
#include "test_cheminsrapides.moc"
