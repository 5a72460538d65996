// Reading instrument replies: the splitting rule, the numbers and integers
// of the replies, and the real-number form of the debug log.

#include "data/nombres.h"
#include "scope/session.h"
#include "support/localefr.h"

#include <QTest>

#include <cmath>

// Runs table-driven checks on how an instrument's reply is cut into items, how its numbers and
// integers are read, and how a real number is written for the log. A slot ending in _data fills a
// table, and the slot of the same name then runs once per row. The decimal separator is a setting
// of the whole program that the number test changes, so cleanup puts the point back after each
// row. Number reading and log formatting are repeated under a French C locale, since neither may
// depend on it.
class TestDecoupe : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    // The rows fix the rule case by case: blanks around an item are dropped, a blank between two
    // words separates them like a delimiter, and two delimiters in a row keep an empty item
    // between them.
    void decoupe_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("delimiteur");
        QTest::addColumn<QStringList>("items");
        using L = QStringList;
        QTest::newRow("simple") << "a,b,c"
                                << "," << L{"a", "b", "c"};
        QTest::newRow("blancs autour") << "  a , b ,c "
                                       << "," << L{"a", "b", "c"};
        QTest::newRow("blanc au milieu") << "a b,c"
                                         << "," << L{"a", "b", "c"};
        QTest::newRow("vide au milieu") << "a,,b"
                                        << "," << L{"a", "", "b"};
        QTest::newRow("vide au début") << ",a"
                                       << "," << L{"", "a"};
        QTest::newRow("délimiteur final") << "a,b,"
                                          << "," << L{"a", "b", ""};
        // Compare with the row above: "a,b," ends with an empty third item, but one blank after
        // the last delimiter makes that item disappear, leaving two.
        QTest::newRow("délimiteur puis blanc") << "a,b, "
                                               << "," << L{"a", "b"};
        // No text gives an empty list, not a list holding one empty string. Callers that count
        // items depend on the difference.
        QTest::newRow("texte vide") << ""
                                    << "," << L{};
        QTest::newRow("que des blancs") << " \t\r\n"
                                        << "," << L{};
        QTest::newRow("fin de ligne") << "12,-3\r\n"
                                      << "," << L{"12", "-3"};
        QTest::newRow("guillemets avec blancs et virgules")
            << "\"Ch1, DC coupling, 3.0E-2 V/div\";Y;4.0E-9;\"s\""
            << ";" << L{"Ch1, DC coupling, 3.0E-2 V/div", "Y", "4.0E-9", "s"};
        QTest::newRow("guillemets doublés") << "\"dit \"\"oui\"\" ici\";x"
                                            << ";" << L{"dit \"oui\" ici", "x"};
        QTest::newRow("guillemets vides") << "\"\";x"
                                          << ";" << L{"", "x"};
        // A quote that is not closed runs to the end of the text: its blank is kept and no error
        // is raised.
        QTest::newRow("guillemet non fermé") << "a;\"b c"
                                             << ";" << L{"a", "b c"};
        QTest::newRow("point-virgule dans une virgule") << "1;2,3"
                                                        << "," << L{"1;2", "3"};
    }
    void decoupe() {
        QFETCH(QString, texte);
        QFETCH(QString, delimiteur);
        QFETCH(QStringList, items);
        QCOMPARE(DecoupeReponse(texte, delimiteur.at(0)), items);
    }

    // The column valeur counts only when valide is true; in the refused rows its 0.0 is a filler.
    void litNombrePoint_data() {
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<double>("valeur");
        QTest::newRow("point") << "."
                               << "2.5" << true << 2.5;
        QTest::newRow("exposant") << "."
                                  << "-4.0E-9" << true << -4.0e-9;
        QTest::newRow("blancs") << "."
                                << " 3 " << true << 3.0;
        QTest::newRow("virgule refusée") << "."
                                         << "1,5" << false << 0.0;
        // With a comma as the program's separator both forms are read, 2.0E-3 as well as 1,5. With
        // a point, the comma is refused, as the row "virgule refusée" shows.
        QTest::newRow("locale virgule, point lu") << ","
                                                  << "2.0E-3" << true << 0.002;
        QTest::newRow("locale virgule, virgule lue") << ","
                                                     << "1,5" << true << 1.5;
        QTest::newRow("deux points") << ","
                                     << "1.5.2" << false << 0.0;
        // 1E400 is beyond the range of a double, about 1.8E308. It must be an error and not
        // infinity.
        QTest::newRow("trop grand") << "."
                                    << "1E400" << false << 0.0;
        QTest::newRow("texte") << "."
                               << "Volts" << false << 0.0;
        QTest::newRow("vide") << "."
                              << "" << false << 0.0;
        // Spaces around a number are accepted, see " 3 " above, but a tab after it is not.
        QTest::newRow("tabulation") << "."
                                    << "2.5\t" << false << 0.0;
    }
    void litNombrePoint() {
        QFETCH(QString, separateur);
        QFETCH(QString, texte);
        QFETCH(bool, valide);
        QFETCH(double, valeur);
        FixeSeparateurDecimal(separateur.at(0));
        if (valide)
            QCOMPARE(LitNombrePoint(texte), valeur);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, LitNombrePoint(texte));
        // The same on a French desktop's C library.
        localefr::TLocaleFrancaise fr;
        // fr stays alive to the end of the function, so the second reading runs while it is in
        // force.
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        if (valide)
            QCOMPARE(LitNombrePoint(texte), valeur);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, LitNombrePoint(texte));
    }

    void litEntier_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<int>("valeur");
        QTest::newRow("positif") << "1250" << true << 1250;
        QTest::newRow("signe plus") << "+7" << true << 7;
        // Written as a subtraction because 2147483648 does not fit an int: the negated literal
        // would have a wider type than the int column.
        QTest::newRow("négatif") << "-2147483648" << true << -2147483647 - 1;
        QTest::newRow("maximum") << "2147483647" << true << 2147483647;
        QTest::newRow("trop grand") << "2147483648" << false << 0;
        QTest::newRow("énorme") << "99999999999999999999" << false << 0;
        QTest::newRow("décimal") << "1.0" << false << 0;
        QTest::newRow("lettres") << "12a" << false << 0;
        QTest::newRow("signe seul") << "-" << false << 0;
        QTest::newRow("vide") << "" << false << 0;
    }
    void litEntier() {
        QFETCH(QString, texte);
        QFETCH(bool, valide);
        QFETCH(int, valeur);
        if (valide)
            QCOMPARE(LitEntier(texte), valeur);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, LitEntier(texte));
    }

    // The texts have 23 characters: a sign or a space, one digit, the point, 14 decimals, E, the
    // exponent's sign and four exponent digits.
    void formatJournal_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("texte");
        QTest::newRow("2,5") << 2.5 << " 2.50000000000000E+0000";
        QTest::newRow("négatif") << -2.5 << "-2.50000000000000E+0000";
        QTest::newRow("milli") << 0.001 << " 1.00000000000000E-0003";
        QTest::newRow("zéro") << 0.0 << " 0.00000000000000E+0000";
        QTest::newRow("chiffres") << 123456.789 << " 1.23456789000000E+0005";
        // Rounding to 15 digits carries through all the nines, so the mantissa becomes 1 and the
        // exponent goes from 99 to 100.
        QTest::newRow("arrondi qui change l'exposant")
            << 9.999999999999999e99 << " 1.00000000000000E+0100";
        QTest::newRow("grand exposant") << -1e300 << "-1.00000000000000E+0300";
        // NaN is right-aligned to the same width: 20 spaces and three letters.
        QTest::newRow("NaN") << std::nan("") << QString(20, QChar(' ')) + "NAN";
    }
    void formatJournal() {
        QFETCH(double, x);
        QFETCH(QString, texte);
        QCOMPARE(FormatJournal(x), texte);
        QCOMPARE(FormatJournal(x).size(), 23);
        localefr::TLocaleFrancaise fr;
        EXIGE_LOCALE_FRANCAISE(fr.actif());
        QCOMPARE(FormatJournal(x), texte);
    }
};

QTEST_GUILESS_MAIN(TestDecoupe)
#include "test_decoupe.moc"
