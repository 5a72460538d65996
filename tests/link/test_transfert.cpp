// The transfer texts built without windows: point series with their
// directives, Bode phase unwrapping, the page parameter block on both
// locales, waveforms with one period, the addition to the current page.
#include "data/nombres.h"
#include "display/graphe.h"
#include "display/grapheosc.h"
#include "exemple.h"
#include "link/transfert.h"

#include <QTest>

#include <cmath>

namespace {

void Voie(Tvoie& v, const char* nom, const char* unite, const char* commentaire,
          std::initializer_list<double> valeurs, std::initializer_list<double> incertitudes) {
    v.Nom = QString::fromUtf8(nom);
    v.Unite = QString::fromUtf8(unite);
    v.Commentaire = QString::fromUtf8(commentaire);
    v.Active = true;
    int i = 0;
    for (double x : valeurs)
        v.valeur[i++] = x;
    i = 0;
    for (double x : incertitudes)
        v.incertitude[i++] = x;
}

// The filter measured with three points: f, Ve, Vs.
void GrapheFiltre(Tgraphe& g) {
    Voie(*g.voie[0], "f", "Hz", "", {100, 1000, 10000}, {0.1, 10, 1000});
    Voie(*g.voie[1], "Ve", "V", "entrée", {1.2, 1.2, 1.2}, {0.01, 0.01, 0.01});
    Voie(*g.voie[2], "Vs", "V", "sortie", {0.6, 0.3, 0.05}, {0.01, 0.01, 0.005});
    g.voie[0]->AxeLog = true;
    g.DerniereVoie = 2;
    g.NbrePoints = 3;
}

TRenseignementsPage Page(const char* nom = "", const char* unite = "", const char* valeur = "",
                         const char* commentaire = "", bool nouveauFichier = true) {
    TRenseignementsPage p;
    p.Nom = QString::fromUtf8(nom);
    p.Unite = QString::fromUtf8(unite);
    p.Valeur = QString::fromUtf8(valeur);
    p.Commentaire = QString::fromUtf8(commentaire);
    p.NouveauFichier = nouveauFichier;
    return p;
}

// Two sines of `periode` samples, CH2 a tenth of a period behind CH1: the
// first maximum of CH1 is sample periode/4, that of CH2 periode/4 + periode/10.
void Sinus(TgrapheOsc& g, int n, double periode) {
    for (int i = 0; i < n; ++i) {
        g.voie[0]->valeur[i] = i * 1e-5;
        g.voie[1]->valeur[i] = std::sin(2 * M_PI * i / periode);
        g.voie[2]->valeur[i] = 0.5 * std::sin(2 * M_PI * i / periode - M_PI / 5);
    }
    g.NbrePoints = n;
}

} // namespace

class TestTransfert : public QObject {
    Q_OBJECT

private slots:
    void init() {
        FixeSeparateurDecimal(QChar('.'));
        AngleDegre = true;
    }
    void cleanup() { FixeSeparateurDecimal(QChar('.')); }

    void macros() {
        QCOMPARE(MacroOrdre(eLoad), QStringLiteral("CLIP|LOAD"));
        QCOMPARE(MacroOrdre(eAdd), QStringLiteral("CLIP|ADD"));
        QCOMPARE(MacroOrdre(ePlus), QStringLiteral("CLIP|PLUS"));
    }

    void texteTransfertFinitChaqueLigne() {
        QCOMPARE(TexteTransfert({QStringLiteral("a\tb\t"), QString(), QStringLiteral("c")}),
                 QStringLiteral("a\tb\t\r\n\r\nc\r\n"));
        QCOMPARE(TexteTransfert({}), QString());
    }

    // The page parameter block, typed on a point or a comma locale.
    void constante_data() {
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QStringList>("bloc");
        const QStringList sans;
        for (const QChar sep : {QChar('.'), QChar(',')}) {
            const QByteArray s = sep == QChar('.') ? "point" : "virgule";
            const QStringList bloc15 = Attendu({"", "C→", "µF→", "1.5→"});
            QTest::newRow(s + " 1.5") << sep << "C"
                                      << "1.5" << bloc15;
            QTest::newRow(s + " 1,5") << sep << "C"
                                      << "1,5" << bloc15;
            QTest::newRow(s + " exposant") << sep << "C"
                                           << "2.2e-6" << Attendu({"", "C→", "µF→", "2.2E-6→"});
            QTest::newRow(s + " abc") << sep << "C"
                                      << "abc" << sans;
            QTest::newRow(s + " valeur vide") << sep << "C"
                                              << "" << sans;
            QTest::newRow(s + " sans nom") << sep << ""
                                           << "1.5" << sans;
        }
    }
    void constante() {
        QFETCH(QChar, separateur);
        QFETCH(QString, nom);
        QFETCH(QString, valeur);
        QFETCH(QStringList, bloc);
        FixeSeparateurDecimal(separateur);
        TRenseignementsPage p = Page("", "µF");
        p.Nom = nom;
        p.Valeur = valeur;
        QStringList lignes{QStringLiteral("avant")};
        AjouteConstante(lignes, p);
        QCOMPARE(lignes, QStringList{QStringLiteral("avant")} + bloc);
    }

    // The worked example: a multimeter transfer to the analysis program.
    void multimetreExemple() {
        Tgraphe g;
        GrapheFiltre(g);
        FixeSeparateurDecimal(QChar(','));
        const QStringList lignes =
            TexteMultimetre(g, Page("C", "µF", "2,2", "filtre RC"), QStringLiteral("/opt/ondaxis"),
                            QStringLiteral("Mesures avec TEKTRONIX,TDS 2012"), true, false);
        QCOMPARE(lignes, QStringList({QStringLiteral("/opt/ondaxis"),
                                      QStringLiteral("Mesures avec TEKTRONIX,TDS 2012")}) +
                             LignesExempleMultimetre());
    }

    void multimetreNouvellePageEtCopie() {
        Tgraphe g;
        GrapheFiltre(g);
        // A new page has no title; a copy only ends with the data lines.
        const QStringList copie =
            TexteMultimetre(g, Page("C", "µF", "2.2", "", false), QStringLiteral("p"),
                            QStringLiteral("titre"), false, false);
        QCOMPARE(copie.size(), 9);
        QCOMPARE(copie.at(1), QString());
        QCOMPARE(copie.last(), QStringLiteral("10000\t1.2\t0.05\t"));
    }

    // Only the active ordinates are named; the abscissa is named once per
    // ordinate; a linear abscissa has no LOGX.
    void multimetreDirectivesVoiesActives() {
        Tgraphe g;
        GrapheFiltre(g);
        g.voie[1]->Active = false;
        g.voie[0]->AxeLog = false;
        const QStringList l =
            TexteMultimetre(g, Page(), QStringLiteral("p"), QStringLiteral("t"), true, false);
        const qsizetype i = l.indexOf(QStringLiteral("&1 NOMY"));
        QVERIFY(i > 0);
        QCOMPARE(l.mid(i, 5), Attendu({"&1 NOMY", "Vs", "&1 NOMX", "f", "&3 INCERT"}));
        // Columns stay 0 .. DerniereVoie whatever the flags.
        QCOMPARE(l.at(3), QStringLiteral("f\tVe\tVs\t"));
    }

    // A point with a missing value gives no data line; its uncertainties
    // still have theirs.
    void multimetreNaN() {
        Tgraphe g;
        GrapheFiltre(g);
        g.voie[2]->valeur[1] = NAN;
        g.voie[1]->incertitude[2] = NAN;
        const QStringList l =
            TexteMultimetre(g, Page(), QStringLiteral("p"), QStringLiteral("t"), true, false);
        QCOMPARE(l.mid(6, 2), Attendu({"100→1.2→0.6→", "10000→1.2→0.05→"}));
        const qsizetype i = l.indexOf(QStringLiteral("&3 INCERT"));
        QCOMPARE(l.mid(i + 1), Attendu({"0.1→0.01→0.01→", "10→0.01→0.01→", "1000→NAN→0.005→"}));
    }

    void multimetreVide() {
        Tgraphe g;
        GrapheFiltre(g);
        g.NbrePoints = 0;
        const QStringList l =
            TexteMultimetre(g, Page(), QStringLiteral("p"), QStringLiteral("t"), true, false);
        QCOMPARE(l.mid(6), Attendu({"&2 NOMY", "Ve", "Vs", "&2 NOMX", "f", "f", "&1 LOGX", "1",
                                    "&0 INCERT"}));
    }

    // A Bode graph: no INCERT block; the Decibel block when a slot is in dB.
    void bodeDirectives_data() {
        QTest::addColumn<bool>("gaindB");
        QTest::addColumn<bool>("phasedB");
        QTest::addColumn<QStringList>("fin");
        QTest::newRow("gain en dB") << true << false << Attendu({"&2 Decibel", "1", "0"});
        QTest::newRow("les deux") << true << true << Attendu({"&2 Decibel", "1", "1"});
        QTest::newRow("aucun") << false << false << Attendu({"&1 LOGX", "1"});
    }
    void bodeDirectives() {
        QFETCH(bool, gaindB);
        QFETCH(bool, phasedB);
        QFETCH(QStringList, fin);
        Tgraphe g;
        GrapheFiltre(g);
        g.voie[1]->Nom = QStringLiteral("G");
        g.voie[2]->Nom = QString(QChar(0x2026));
        g.voie[1]->AxedB = gaindB;
        g.voie[2]->AxedB = phasedB;
        const QStringList l =
            TexteMultimetre(g, Page(), QStringLiteral("p"), QStringLiteral("t"), true, true);
        QCOMPARE(l.mid(l.size() - fin.size()), fin);
        QVERIFY(!l.join(QChar('\n')).contains(QStringLiteral("INCERT")));
        QCOMPARE(l.at(l.indexOf(QStringLiteral("&2 NOMY")) + 2), QString(QChar(0x2026)));
    }

    void deroulePhase_data() {
        QTest::addColumn<bool>("degres");
        QTest::addColumn<QList<double>>("phases");
        QTest::addColumn<QList<double>>("deroulees");
        QTest::newRow("degrés") << true << QList<double>{170, -175, 178}
                                << QList<double>{170, 185, 178};
        QTest::newRow("plusieurs tours")
            << true << QList<double>{-170, 170, -170, 170} << QList<double>{-170, -190, -170, -190};
        QTest::newRow("demi-tour exact, pair")
            << true << QList<double>{0, 180, 540} << QList<double>{0, 180, 180};
        const double pi = M_PI;
        QTest::newRow("radians") << false << QList<double>{3, -3, 3}
                                 << QList<double>{3, -3 + 2 * pi, 3};
        QTest::newRow("phase manquante")
            << true << QList<double>{170, NAN, -175} << QList<double>{170, NAN, 185};
    }
    void deroulePhase() {
        QFETCH(bool, degres);
        QFETCH(QList<double>, phases);
        QFETCH(QList<double>, deroulees);
        AngleDegre = degres;
        Tgraphe g;
        g.DerniereVoie = 2;
        g.NbrePoints = static_cast<int>(phases.size());
        for (int i = 0; i < phases.size(); ++i) {
            g.voie[0]->valeur[i] = 100.0 * (i + 1);
            g.voie[2]->valeur[i] = phases.at(i);
        }
        DeroulePhase(g);
        for (int i = 0; i < deroulees.size(); ++i) {
            if (std::isnan(deroulees.at(i)))
                QVERIFY(std::isnan(g.voie[2]->valeur[i]));
            else
                QCOMPARE(g.voie[2]->valeur[i], deroulees.at(i));
        }
    }

    // "Ajout": the names and the rows, nothing else, every point included.
    void ajout() {
        Tgraphe g;
        GrapheFiltre(g);
        g.voie[2]->valeur[1] = NAN;
        QCOMPARE(TexteAjout(g),
                 Attendu({"f→Ve→Vs→", "100→1.2→0.6→", "1000→1.2→NAN→", "10000→1.2→0.05→"}));
        g.DerniereVoie = 1;
        QCOMPARE(TexteAjout(g).first(), QStringLiteral("f\tVe\t"));
    }

    // Waveforms: time and the active channels, 15 digits with the locale
    // separator, the page parameter block even on a copy.
    void oscillo() {
        TgrapheOsc g;
        g.voie[1]->Nom = QStringLiteral("U");
        g.voie[2]->Active = false;
        const double t[] = {-0.0125, 0, 0.0125};
        const double u[] = {0.2, 1.0 / 3, -0.28};
        for (int i = 0; i < 3; ++i) {
            g.voie[0]->valeur[i] = t[i];
            g.voie[1]->valeur[i] = u[i];
            g.voie[2]->valeur[i] = 99;
        }
        g.NbrePoints = 3;
        FixeSeparateurDecimal(QChar(','));
        const QStringList l =
            TexteOscillo(g, Page("R", "Ω", "1,5", "essai"), QStringLiteral("/opt/ondaxis"),
                         QStringLiteral("TEKTRONIX,TDS 2012"), true);
        QCOMPARE(l, Attendu({"/opt/ondaxis", "Acquisition par TEKTRONIX,TDS 2012", "essai", "t→U→",
                             "s→V→", "temps→tension→", "-0,0125→0,2→", "0→0,333333333333333→",
                             "0,0125→-0,28→", "", "R→", "Ω→", "1.5→"}));
        // A new page leaves the title line empty.
        const QStringList page = TexteOscillo(g, Page("", "", "", "", false), QStringLiteral("p"),
                                              QStringLiteral("id"), false);
        QCOMPARE(page.at(1), QString());
        QCOMPARE(page.size(), 9);
    }

    void oscilloUnePeriode() {
        TgrapheOsc g;
        Sinus(g, 2500, 100);
        const QStringList tout = TexteOscillo(g, Page(), QStringLiteral("p"), QString(), false);
        const QStringList un = TexteOscillo(g, Page(), QStringLiteral("p"), QString(), true);
        QCOMPARE(tout.size(), 6 + 2500);
        // The first maximum of CH1 (sample 25) to one sample past the next.
        const TCycle c = ChercheCycle(g.voie[1]->valeur, g.voie[2]->valeur, 2500);
        QCOMPARE(c.premier, 25);
        QCOMPARE(c.dernier, 126);
        QCOMPARE(un.size(), 6 + 102);
        QCOMPARE(un.at(6), tout.at(6 + 25));
        QCOMPARE(un.last(), tout.at(6 + 126));
    }

    void unePeriodeSansVoieInactive() {
        // CH2 not displayed at the last reading still holds an older curve
        // of another period: only CH1 decides the range.
        TgrapheOsc g;
        Sinus(g, 2500, 100);
        for (int i = 0; i < 2500; ++i)
            g.voie[2]->valeur[i] = std::sin(2 * M_PI * i / 37.0 + 1);
        g.voie[2]->Active = false;
        const TCycle c = CycleOscillo(g);
        QCOMPARE(c.premier, 25);
        QCOMPARE(c.dernier, 126);
        const QStringList un = TexteOscillo(g, Page(), QStringLiteral("p"), QString(), true);
        QCOMPARE(un.size(), 6 + 102);
    }

    void chercheCycle_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("periode");
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("premier");
        QTest::addColumn<int>("dernier");
        QTest::newRow("moins de 16 échantillons") << 15 << 4.0 << "" << 0 << 14;
        QTest::newRow("un seul") << 1 << 4.0 << "" << 0 << 0;
        QTest::newRow("aucun") << 0 << 4.0 << "" << 0 << -1;
        QTest::newRow("période plus longue que l'enregistrement")
            << 2500 << 5000.0 << "" << 0 << 2499;
        // CH2 never read: CH1 alone gives the period.
        QTest::newRow("CH2 constante") << 2500 << 100.0 << "B0" << 25 << 126;
        QTest::newRow("CH1 constante") << 2500 << 100.0 << "A0" << 35 << 136;
        QTest::newRow("deux constantes") << 2500 << 100.0 << "AB0" << 0 << 2499;
        QTest::newRow("CH2 avec NaN") << 2500 << 100.0 << "Bnan" << 25 << 126;
        // The extremes are looked for in the first half only: with an
        // amplitude growing 2 % a period, the deepest minimum of the first
        // half (sample 875) starts the period; the greatest extreme of the
        // whole record (2125) would leave no return before its end.
        QTest::newRow("amplitude croissante") << 2500 << 500.0 << "B0 croissante" << 875 << 1392;
        // A spike of +5 at sample 2400 makes the swing about 5.05: a period
        // moves 0.40 of it, past the 0.2 that a departure takes (and short
        // of 0.5, where only the spike would leave).
        QTest::newRow("pic en fin d'enregistrement") << 2500 << 500.0 << "B0 pic" << 125 << 626;
    }
    void chercheCycle() {
        QFETCH(int, n);
        QFETCH(double, periode);
        QFETCH(QString, cas);
        QFETCH(int, premier);
        QFETCH(int, dernier);
        TgrapheOsc g;
        Sinus(g, std::max(n, 1), periode);
        for (int i = 0; i < n; ++i) {
            if (cas.startsWith(QLatin1Char('A'))) g.voie[1]->valeur[i] = 0.7;
            if (cas.contains(QLatin1String("B0"))) g.voie[2]->valeur[i] = 0;
            if (cas == QLatin1String("Bnan")) g.voie[2]->valeur[i] = NAN;
            if (cas.contains(QLatin1String("croissante")))
                g.voie[1]->valeur[i] *= std::pow(1.02, i / periode);
        }
        if (cas.contains(QLatin1String("pic"))) g.voie[1]->valeur[2400] += 5;
        const TCycle c = ChercheCycle(g.voie[1]->valeur, g.voie[2]->valeur, n);
        QCOMPARE(c.premier, premier);
        QCOMPARE(c.dernier, dernier);
    }

    // The return that closes a period: within 4 % of the range from the
    // first extreme's level. CH1 falls from its maximum (sample 0) to its
    // minimum, climbs back to 1 - écart at sample 40, then falls for good;
    // CH2 is flat. Exactly 4 % is not a return: the whole record is sent.
    // A first half without variation takes sample 0 as its extreme.
    void seuilDuRetour_data() {
        QTest::addColumn<double>("ecart");
        QTest::addColumn<bool>("premiereMoitiePlate");
        QTest::addColumn<int>("premier");
        QTest::addColumn<int>("dernier");
        QTest::newRow("retour à 3,9 %") << 0.039 << false << 0 << 41;
        QTest::newRow("retour à 4 % exactement") << 0.04 << false << 0 << 99;
        QTest::newRow("retour à 4,1 %") << 0.041 << false << 0 << 99;
        QTest::newRow("première moitié plate") << 0.0 << true << 0 << 57;
    }
    void seuilDuRetour() {
        QFETCH(double, ecart);
        QFETCH(bool, premiereMoitiePlate);
        QFETCH(int, premier);
        QFETCH(int, dernier);
        constexpr int N = 100;
        VecteurOsc a{}, b{};
        for (int i = 0; i < N; ++i) {
            double x;
            if (i <= 20)
                x = 1 - i / 20.0; // down to the minimum
            else if (i <= 40)
                x = (1 - ecart) * (i - 20) / 20.0; // back up, short of the start
            else
                x = (1 - ecart) * std::max(0.0, 1 - (i - 40) / 10.0); // down for good
            a[i] = x;
        }
        if (premiereMoitiePlate) {
            // Flat until sample 50, then one bump up and back.
            for (int i = 0; i < N; ++i)
                a[i] = i < 50 ? 0.0 : std::sin(M_PI * (i - 50) / 5.0) * (i < 55 ? 1 : 0);
        }
        const TCycle c = ChercheCycle(a, b, N);
        QCOMPARE(c.premier, premier);
        QCOMPARE(c.dernier, dernier);
    }

    // Counts beyond the vectors are bounded, never read past the end.
    void nombreDePointsHorsLimites() {
        TgrapheOsc osc;
        osc.NbrePoints = 100000;
        QCOMPARE(TexteOscillo(osc, Page(), QStringLiteral("p"), QString(), false).size(),
                 6 + TailleVecteur);
        const TCycle c = ChercheCycle(osc.voie[1]->valeur, osc.voie[2]->valeur, 100000);
        QCOMPARE(c.dernier, IndiceMax);
        Tgraphe g;
        g.NbrePoints = -3;
        g.DerniereVoie = 7;
        QCOMPARE(TexteAjout(g).size(), 1);
        QCOMPARE(TexteAjout(g).first().count(QChar('\t')), 3);
    }
};

QTEST_MAIN(TestTransfert)
#include "test_transfert.moc"
