// Number reading and writing on a point locale and on a comma locale.
#include "data/nombres.h"
#include "support/localefr.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// Checks number formatting, parsing, prefix scaling, flooring and angles, in pairs of slots: the
// one ending in _data fills a table and its namesake runs once per row, fetching the columns by
// name. The decimal separator and AngleDegre are global state, so a test sets what it needs before
// converting and cleanup restores the point and degrees afterwards. Functions that take the
// separator as an argument must not depend on that state, and one pair repeats its conversions
// under a French C locale to show that they do not depend on the locale either.
class TestNombres : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each data row, even a failed one, so a comma or radians set by one
    // row cannot reach the next. angle() relies on it: it leaves AngleDegre false, and its next
    // row starts by expecting degrees.
    void cleanup() {
        FixeSeparateurDecimal(QChar('.'));
        AngleDegre = true;
    }

    void formatGeneral_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("chiffres");
        QTest::addColumn<QString>("attendu");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 0.0 << 7 << "0";
        // Negative zero loses its sign, while the NaN two rows below keeps it.
        QTest::newRow("moins zero") << -0.0 << 7 << "0";
        QTest::newRow("nan") << nan << 7 << "NAN";
        // copysign sets the sign bit explicitly, since a NaN has no order and cannot be made
        // negative by comparison or subtraction from zero.
        QTest::newRow("nan signe") << std::copysign(nan, -1.0) << 7 << "-NAN";
        QTest::newRow("inf") << inf << 7 << "INF";
        QTest::newRow("-inf") << -inf << 15 << "-INF";
        // The notation changes between exponents -4 and -5: this value has exponent -5 and takes
        // the E form, while 0.0001 further down stays fixed. The exponent is written without
        // padding or a plus sign.
        QTest::newRow("petit") << 0.00001234 << 7 << "1.234E-5";
        QTest::newRow("grand") << 123456789.0 << 7 << "1.234568E8";
        QTest::newRow("sept chiffres") << 1234567.0 << 7 << "1234567";
        // The notation must be chosen after rounding. At seven digits 9999999.5 carries to
        // 10000000, which has eight integer digits, so it becomes 1E7. The next row carries to
        // 1000000, which still fits in seven digits and stays fixed.
        QTest::newRow("retenue vers 1E7") << 9999999.5 << 7 << "1E7";
        QTest::newRow("retenue fixe") << 999999.96 << 7 << "1000000";
        // 999999.95 is stored as 999999.9499999999534...: no carry.
        QTest::newRow("pas de retenue binaire") << 999999.95 << 7 << "999999.9";
        QTest::newRow("1E-5") << 0.00001 << 7 << "1E-5";
        QTest::newRow("0.0001 fixe") << 0.0001 << 7 << "0.0001";
        QTest::newRow("0.1") << 0.1 << 7 << "0.1";
        QTest::newRow("negatif") << -2500.0 << 7 << "-2500";
        QTest::newRow("12345678") << 12345678.0 << 7 << "1.234568E7";
        // Leading zeros do not count as digits: 0.001234567 kept to four significant digits is
        // 0.001235.
        QTest::newRow("P4") << 0.001234567 << 4 << "0.001235";
        QTest::newRow("P15 un tiers") << 1.0 / 3 << 15 << "0.333333333333333";
        QTest::newRow("P15 0.1") << 0.1 << 15 << "0.1";
        // 0.15 is 0.1499999... in binary: the exact value rounds down.
        QTest::newRow("arrondi exact") << 0.15 << 1 << "0.1";
        // 2.5 is exact in binary, so this is a true tie. It goes away from zero, giving 3, where
        // the half-to-even rounding usual in printf would give 2. The negative row mirrors it with
        // -3.
        QTest::newRow("demi vers le haut") << 2.5 << 1 << "3";
        QTest::newRow("demi negatif") << -2.5 << 1 << "-3";
        QTest::newRow("grand exposant") << 1.5e300 << 7 << "1.5E300";
        QTest::newRow("petit exposant") << -2e-300 << 7 << "-2E-300";
        // A subnormal value: its shortest text (5.107725762731E-310) has fewer
        // digits than its exact value rounded to 15.
        QTest::newRow("sous-normal") << 0x0.05e0662cc36c8p-1022 << 15 << "5.10772576273102E-310";
    }
    // Each row is checked twice, the second time with the points of the expected text turned into
    // commas. Texts without a point, such as 1E7 or NAN, must come out identical both times.
    void formatGeneral() {
        QFETCH(double, x);
        QFETCH(int, chiffres);
        QFETCH(QString, attendu);
        QCOMPARE(FormatGeneral(x, chiffres, QChar('.')), attendu);
        QString virgule = attendu;
        virgule.replace(QChar('.'), QChar(','));
        QCOMPARE(FormatGeneral(x, chiffres, QChar(',')), virgule);
    }

    void nombreToStrPoint_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("attendu");
        // Each value is listed under both separators with the same expected text, because the
        // function under test must write a point even when the global separator is a comma. The
        // prefix keeps the row names distinct.
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            const QByteArray l = sep == QChar('.') ? "point " : "virgule ";
            QTest::newRow(l + "0.1") << sep << 0.1 << "0.1";
            QTest::newRow(l + "1E-5") << sep << 0.00001 << "1E-5";
            QTest::newRow(l + "-2500") << sep << -2500.0 << "-2500";
            QTest::newRow(l + "12345678") << sep << 12345678.0 << "1.234568E7";
        }
    }
    void nombreToStrPoint() {
        QFETCH(QChar, sep);
        QFETCH(double, x);
        QFETCH(QString, attendu);
        FixeSeparateurDecimal(sep);
        QCOMPARE(NombreToStrPoint(x), attendu);
    }

    void litNombre_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<double>("attendu");
        // The accepted and refused texts are the same under both current separators: a typed point
        // or comma is read as the decimal mark either way. On refused rows the last column is only
        // a filler.
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            const QByteArray l = sep == QChar('.') ? "point " : "virgule ";
            QTest::newRow(l + "1,5") << sep << "1,5" << true << 1.5;
            QTest::newRow(l + "1.5") << sep << "1.5" << true << 1.5;
            QTest::newRow(l + "blancs et signe") << sep << "  -2.5e3 " << true << -2500.0;
            QTest::newRow(l + "plus") << sep << "+7" << true << 7.0;
            QTest::newRow(l + "exposant signe") << sep << "1E-3" << true << 0.001;
            QTest::newRow(l + "vide") << sep << "" << false << 0.0;
            QTest::newRow(l + "lettres") << sep << "abc" << false << 0.0;
            // An exponent mark with no digits after it refuses the whole text; the leading 1 is
            // not returned as a partial result.
            QTest::newRow(l + "exposant vide") << sep << "1e" << false << 0.0;
            QTest::newRow(l + "suffixe") << sep << "1.5V" << false << 0.0;
            // Overflow is an error here, not an infinity.
            QTest::newRow(l + "trop grand") << sep << "1e999" << false << 0.0;
            QTest::newRow(l + "groupement") << sep << "1 000" << false << 0.0;
            // Only spaces may surround the number.
            QTest::newRow(l + "tabulation") << sep << "\t2" << false << 0.0;
            QTest::newRow(l + "fin de ligne") << sep << "2\r\n" << false << 0.0;
            // The separator first or last, with either separator typed.
            QTest::newRow(l + ",5") << sep << ",5" << true << 0.5;
            QTest::newRow(l + ".5") << sep << ".5" << true << 0.5;
            QTest::newRow(l + "-,5") << sep << "-,5" << true << -0.5;
            QTest::newRow(l + "5,") << sep << "5," << true << 5.0;
            QTest::newRow(l + "5.") << sep << "5." << true << 5.0;
            QTest::newRow(l + "séparateur seul") << sep << "," << false << 0.0;
        }
        // A repeated separator is refused even when it is not the current one, so 1.234.5 under a
        // comma is not taken as a number with grouped thousands.
        QTest::newRow("virgule 1.234.5") << QChar(',') << "1.234.5" << false << 0.0;
        QTest::newRow("point 1,234,5") << QChar('.') << "1,234,5" << false << 0.0;
    }
    // LitNombre takes no separator argument, so the global one has to be set before the call.
    void litNombre() {
        QFETCH(QChar, sep);
        QFETCH(QString, texte);
        QFETCH(bool, valide);
        QFETCH(double, attendu);
        FixeSeparateurDecimal(sep);
        if (valide)
            QCOMPARE(LitNombre(texte), attendu);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, LitNombre(texte));
    }

    // The conversions of instrument text and of the texts written with a
    // point give the same result whatever the C library's locale.
    void independantDeLaLocale_data() {
        QTest::addColumn<bool>("francaise");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<double>("attendu");
        for (const bool fr : {false, true}) {
            const QByteArray l = fr ? "fr " : "C ";
            QTest::newRow(l + "1.000E+3") << fr << "1.000E+3" << true << 1000.0;
            QTest::newRow(l + "-2.5e-3") << fr << "-2.5e-3" << true << -0.0025;
            QTest::newRow(l + "9.9E37") << fr << "9.9E37" << true << 9.9e37;
            QTest::newRow(l + "sous-normal") << fr << "1e-310" << true << 1e-310;
            // Below the smallest subnormal the value reads as zero, as it always did.
            QTest::newRow(l + "trop petit") << fr << "1e-400" << true << 0.0;
            // The exponent does not fit in 32 bits, yet the text is well formed and the result is
            // zero rather than an error. The matching positive exponent, 2e99999999999999, must
            // fail.
            QTest::newRow(l + "trop petit, long exposant")
                << fr << "12.5e-99999999999999" << true << 0.0;
            // A large exponent alone does not mean overflow: with a zero mantissa the value is
            // zero.
            QTest::newRow(l + "zero, grand exposant") << fr << "0e99999" << true << 0.0;
            // The exponent 312 exceeds the largest decimal exponent of a double, 308, but
            // 0.0001e312 equals 1e308, which is finite. Range must be judged on the whole value.
            QTest::newRow(l + "petite mantisse, grand exposant")
                << fr << "0.0001e312" << true << 1e308;
            QTest::newRow(l + "plus grand fini")
                << fr << "1.7976931348623157e308" << true << std::numeric_limits<double>::max();
            QTest::newRow(l + "juste au-dela du plus grand") << fr << "1.8e308" << false << 0.0;
            QTest::newRow(l + "grand exposant") << fr << "2e99999999999999" << false << 0.0;
            // ConvertitNombre gets the point explicitly and refuses a comma, even under the French
            // locale. LitNombre accepts the same text.
            QTest::newRow(l + "virgule") << fr << "1,5" << false << 0.0;
        }
    }
    void independantDeLaLocale() {
        QFETCH(bool, francaise);
        QFETCH(QString, texte);
        QFETCH(bool, valide);
        QFETCH(double, attendu);
        // The optional delays construction, so the French locale is requested only on the rows
        // that need it and its object lives until the end of the test, covering each conversion
        // below.
        std::optional<localefr::TLocaleFrancaise> locale;
        if (francaise) locale.emplace();
        // The left side of the || is true on C rows, which keeps the empty optional from being
        // dereferenced.
        EXIGE_LOCALE_FRANCAISE(!francaise || locale->actif());
        if (valide) {
            const double lu = ConvertitNombre(texte, QChar('.'));
            QCOMPARE(lu, attendu);
            // QCOMPARE treats 0.0 and -0.0 as equal, so the sign is compared separately.
            QCOMPARE(std::signbit(lu), texte.startsWith(QChar('-')));
            // Unsigned texts are read again with a minus in front. For 1e-400 and 0e99999 the
            // result must then be negative zero: the sign survives when the value vanishes.
            if (!texte.startsWith(QChar('-')))
                QVERIFY(std::signbit(ConvertitNombre(QChar('-') + texte, QChar('.'))));
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, ConvertitNombre(texte, QChar('.')));
        }
        QCOMPARE(NombreToStrPoint(-2.5e-7), QStringLiteral("-2.5E-7"));
        QCOMPARE(FormatGeneral(1234.5678, 15, QChar('.')), QStringLiteral("1234.5678"));
    }

    void formatPrefixe_data() {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("attendu");
        const QChar p('.');
        QTest::newRow("mV") << p << "V" << 0.0125 << "12.5 mV";
        // The scaled number is kept from 0.999 up to, but not including, 999. 999.5 Hz is past the
        // upper bound, so it is shown as 0.9995 kHz; 0.9989 V is under the lower bound, so it
        // becomes 998.9 mV.
        QTest::newRow("seuil 999") << p << "Hz" << 999.5 << "0.9995 kHz";
        QTest::newRow("juste sous 999") << p << "Hz" << 998.0 << "998 Hz";
        QTest::newRow("seuil 0.999") << p << "V" << 0.999 << "0.999 V";
        QTest::newRow("sous 0.999") << p << "V" << 0.9989 << "998.9 mV";
        QTest::newRow("zero") << p << "s" << 0.0 << "0 s";
        // The space before the unit stays even when the unit is empty.
        QTest::newRow("unite vide") << p << "" << 47.0 << "47 ";
        QTest::newRow("negatif") << p << "A" << -0.002 << "-2 mA";
        QTest::newRow("micro") << p << "s" << 2e-6 << QString::fromUtf8("2 µs");
        // Below the yocto range no prefix fits and the text is a plain zero. The next row shows
        // that a value beyond the yotta range gives the same text.
        QTest::newRow("trop petit") << p << "V" << 1e-25 << "0 V";
        QTest::newRow("trop grand") << p << "V" << 1e27 << "0 V";
        QTest::newRow("yocto") << p << "V" << 2e-24 << "2 yV";
        QTest::newRow("yotta") << p << "V" << 2e24 << "2 YV";
        QTest::newRow("nan") << p << "V" << std::nan("") << "erreur";
        QTest::newRow("virgule") << QChar(',') << "V" << 0.0125 << "12,5 mV";
        // Where the prefix changes: a mantissa of exactly 999 takes the
        // upper prefix, a hair below keeps the lower one.
        QTest::newRow("999 Hz exactement") << p << "Hz" << 999.0 << "0.999 kHz";
        QTest::newRow("juste sous 999 Hz") << p << "Hz" << 998.9999 << "998.9999 Hz";
        QTest::newRow("999 kHz exactement") << p << "Hz" << 999000.0 << "0.999 MHz";
        QTest::newRow("juste sous 999 kHz") << p << "Hz" << 998999.9 << "998.9999 kHz";
        // Neither 0.000999 nor its scaled value need be exact in binary, but the row still demands
        // the upper prefix at the boundary.
        QTest::newRow("0,999 mV exactement") << p << "V" << 0.000999 << "0.999 mV";
        QTest::newRow("juste sous 0,999 mV") << p << "V" << 0.00099899 << QString::fromUtf8("998.99 µV");
    }
    void formatPrefixe() {
        QFETCH(QChar, sep);
        QFETCH(QString, unite);
        QFETCH(double, x);
        QFETCH(QString, attendu);
        FixeSeparateurDecimal(sep);
        QCOMPARE(FormatPrefixe(unite, x), attendu);
    }

    // The four digits of the channel labels around the change of prefix:
    // a value that rounds up to 999 of the lower prefix stays there, never
    // "1000"; in both directions (milli to unit, unit to kilo).
    void prefixeQuatreChiffres_data() {
        QTest::addColumn<QString>("unite");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("attendu");
        // The prefix is picked from the unrounded value: 998.96 is below 999, so it stays in Hz,
        // and only then do four digits turn it into 999.
        QTest::newRow("998,96 Hz arrondi à 999") << "Hz" << 998.96 << "999 Hz";
        QTest::newRow("998,94 Hz") << "Hz" << 998.94 << "998.9 Hz";
        QTest::newRow("999 Hz") << "Hz" << 999.0 << "0.999 kHz";
        // 999.96 is past 999, so it is scaled to 0.99996 first; rounding that to four digits
        // carries to 1.
        QTest::newRow("999,96 Hz") << "Hz" << 999.96 << "1 kHz";
        QTest::newRow("0,99896 V arrondi à 999 mV") << "V" << 0.99896 << "999 mV";
        QTest::newRow("0,999 V") << "V" << 0.999 << "0.999 V";
        QTest::newRow("0,99996 V") << "V" << 0.99996 << "1 V";
    }
    void prefixeQuatreChiffres() {
        QFETCH(QString, unite);
        QFETCH(double, x);
        QFETCH(QString, attendu);
        FixeSeparateurDecimal(QChar('.'));
        QCOMPARE(FormatPrefixeChiffres(unite, x, 4), attendu);
    }

    void plancher_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("attendu");
        QTest::newRow("positif") << 2.7 << 2.0;
        QTest::newRow("entier") << 3.0 << 3.0;
        // Rounding goes toward minus infinity: truncation would give -2 here. The next row checks
        // that a negative whole number is not lowered by one.
        QTest::newRow("negatif") << -2.3 << -3.0;
        QTest::newRow("negatif entier") << -4.0 << -4.0;
    }
    void plancher() {
        QFETCH(double, x);
        QFETCH(double, attendu);
        QCOMPARE(Plancher(x), attendu);
    }
    // NaN differs from itself, so it needs isnan and cannot be a row of the table above.
    void plancherNaN() { QVERIFY(std::isnan(Plancher(std::nan("")))); }

    void angle_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("degres");
        QTest::newRow("90") << 1.0 << 0.0 << 90.0;
        QTest::newRow("-90") << -1.0 << 0.0 << -90.0;
        QTest::newRow("180") << 0.0 << -1.0 << 180.0;
        // std::atan2 gives -180 degrees for a y of negative zero and a negative x. Here 180 is
        // expected, so -180 is never the answer on that half-axis.
        QTest::newRow("-0 donne 180") << -0.0 << -1.0 << 180.0;
        QTest::newRow("-135") << -1.0 << -1.0 << -135.0;
        QTest::newRow("135") << 1.0 << -1.0 << 135.0;
        QTest::newRow("45") << 1.0 << 1.0 << 45.0;
        QTest::newRow("-45") << -1.0 << 1.0 << -45.0;
    }
    void angle() {
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, degres);
        QVERIFY(qAbs(Angle(y, x) - degres) < 1e-9);
        // The same row is checked again in radians, for example 90 against about 1.5708. The flag
        // is left changed for cleanup to restore.
        AngleDegre = false;
        QVERIFY(qAbs(Angle(y, x) - degres * M_PI / 180) < 1e-12);
    }
    // The origin has no direction and must throw, where std::atan2(0, 0) would return 0.
    void angleOrigine() { QVERIFY_THROWS_EXCEPTION(EInvalidOp, Angle(0, 0)); }
};

// Runs on a core application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNombres)
#include "test_nombres.moc"
