// Gain and phase from two synthetic curves: the period search with its
// refusals and journal lines, the frequency and its axis, mean and RMS, the
// gain and the phase with either reference, in degrees and radians.
#include "analysis/gainphase.h"
#include "data/dialogues.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "display/graphe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int N2500 = 2500;
const double NaN = std::numeric_limits<double>::quiet_NaN();

const QString MoinsDeDeuxPeriodes =
    QStringLiteral("Impossible de déterminer la phase : moins de deux périodes");
const QString PlusDeDixPeriodes =
    QStringLiteral("Impossible de déterminer la phase avec précision : plus de dix périodes");
const QString MoinsDUnePeriode = QStringLiteral("Moins d'une période ?");
const QString TropPeuDePoints = QStringLiteral("Trop peu de points par période");

// How a test curve is laid over the record.
enum class Forme {
    // A sin(2 pi k / T + phi): T samples per period from sample 0.
    Sinus,
    // A sin(2 pi (k - (N - 1) / 2) / T): odd about the middle of the record,
    // so its mean is zero and it crosses it at the middle and every half
    // period from there, which places debut and fin exactly.
    SinusCentre,
    // round(100 sin(2 pi k / T)) / 64: starts exactly on its mean (zero,
    // with sums that are exact) and rises.
    SurMoyenneMontant,
    // The same, falling.
    SurMoyenneDescendant,
};

void Remplit(VecteurOsc& v, int N, Forme forme, double T, double A = 1, double phi = 0,
             double offset = 0) {
    v.fill(0);
    for (int k = 0; k < N; ++k) {
        double x = 0;
        switch (forme) {
        case Forme::Sinus:
            x = A * std::sin(2 * Pi * k / T + phi);
            break;
        case Forme::SinusCentre:
            x = A * std::sin(2 * Pi * (k - (N - 1) / 2.0) / T);
            break;
        case Forme::SurMoyenneMontant:
            x = std::round(100 * std::sin(2 * Pi * k / T)) / 64;
            break;
        case Forme::SurMoyenneDescendant:
            x = -std::round(100 * std::sin(2 * Pi * k / T)) / 64;
            break;
        }
        v[k] = x + offset;
    }
}

// Records what is shown and, for each information box, how many lines the
// journal held at that moment.
class TDialoguesJournal : public TDialoguesScript {
public:
    QString chemin;
    QList<int> lignesAuMessage;
    void Informe(const QString& message) override {
        lignesAuMessage << lignesJournal(chemin).size();
        TDialoguesScript::Informe(message);
    }
    static QStringList lignesJournal(const QString& chemin) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString texte = QString::fromLatin1(f.readAll());
        if (texte.endsWith(QStringLiteral("\r\n"))) texte.chop(2);
        return texte.isEmpty() ? QStringList{} : texte.split(QStringLiteral("\r\n"));
    }
};

} // namespace

Q_DECLARE_METATYPE(Forme)

class TestGainPhase : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    TJournal journal_;
    TDialoguesJournal dialogues_;
    std::unique_ptr<Tgraphe> graphe_;
    bode::TvoieOsc voie1_, voie2_;

    // The Bode graph's channels as the window sets them up.
    void InitGraphe(bool phase) {
        graphe_ = std::make_unique<Tgraphe>();
        Tvoie& f = *graphe_->voie[0];
        f.mini = 100;
        f.maxi = 10000;
        f.AxeLog = true;
        Tvoie& g = *graphe_->voie[1];
        g.mini = 0.1;
        g.maxi = 10;
        g.AxedB = true;
        Tvoie& p = *graphe_->voie[2];
        p.mini = -180;
        p.maxi = 180;
        p.Active = phase;
        graphe_->DerniereVoie = phase ? 2 : 1;
    }
    Tvoie& voie(int k) { return *graphe_->voie[static_cast<size_t>(k)]; }
    QStringList journal() const { return TDialoguesJournal::lignesJournal(journal_.chemin()); }

    // Both curves read, the period found: the state calculGainPhase needs.
    int Periode(int voieRef) {
        int P = 0;
        bool modifie = false;
        bode::TvoieOsc& ref = voieRef == 1 ? voie1_ : voie2_;
        if (!bode::litFrequence(N2500, ref, 1e-5, *graphe_, P, modifie, journal_)) return -1;
        return P;
    }

private slots:
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        journal_.FixeChemin(dossier_.filePath(QStringLiteral("Ondaxis.txt")));
        dialogues_.chemin = journal_.chemin();
    }
    void init() {
        QFile::remove(journal_.chemin());
        dialogues_ = TDialoguesJournal();
        dialogues_.chemin = journal_.chemin();
        FixeDialogues(&dialogues_);
        AngleDegre = true;
        InitGraphe(true);
        voie1_.Valeur.fill(0);
        voie2_.Valeur.fill(0);
    }
    void cleanup() {
        FixeDialogues(nullptr);
        AngleDegre = true;
        graphe_.reset();
    }

    // ---------------------------------------------------------------- Calcul

    void calcul_data() {
        QTest::addColumn<QVector<double>>("echantillons");
        QTest::addColumn<int>("nbre");
        QTest::addColumn<double>("dc");
        QTest::addColumn<double>("eff");
        QTest::newRow("carre") << QVector<double>{1, -1, 1, -1} << 4 << 0.0 << 1.0;
        QTest::newRow("carre decale") << QVector<double>{3, 1, 3, 1} << 4 << 2.0 << 1.0;
        // Only the first Nbre samples count.
        QTest::newRow("debut seulement") << QVector<double>{2, 4, 100, -100} << 2 << 3.0 << 1.0;
        QTest::newRow("un echantillon") << QVector<double>{5, 1} << 1 << 5.0 << 0.0;
        // A constant whose sums do not come out exact: mean exactly the
        // value, RMS exactly zero.
        QTest::newRow("constante 0,3") << QVector<double>(2500, 0.3) << 2500 << 0.3 << 0.0;
        QTest::newRow("constante -1,7e-3")
            << QVector<double>(2500, -1.7e-3) << 2500 << -1.7e-3 << 0.0;
    }
    void calcul() {
        QFETCH(QVector<double>, echantillons);
        QFETCH(int, nbre);
        QFETCH(double, dc);
        QFETCH(double, eff);
        bode::TvoieOsc v;
        for (int i = 0; i < echantillons.size(); ++i)
            v.Valeur[i] = echantillons[i];
        v.Calcul(nbre);
        QCOMPARE(double(v.valeurDC), dc);
        QCOMPARE(double(v.valeurEff), eff);
    }

    // Over whole periods of a sine: the offset and A / sqrt 2, in extended
    // precision.
    void calculSinus() {
        bode::TvoieOsc v;
        Remplit(v.Valeur, 2500, Forme::Sinus, 500, 2.0, 0.7, 0.25);
        v.Calcul(500);
        QVERIFY(std::fabs(double(v.valeurDC) - 0.25) < 1e-15);
        QVERIFY(std::fabs(double(v.valeurEff) - std::sqrt(2.0)) < 1e-14);
    }

    void calculHorsLimites_data() {
        QTest::addColumn<int>("nbre");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("5002") << 5002;
    }
    void calculHorsLimites() {
        QFETCH(int, nbre);
        bode::TvoieOsc v;
        QVERIFY_THROWS_EXCEPTION(Erreur, v.Calcul(nbre));
        v.Calcul(5001); // the whole buffer is allowed
    }

    // ------------------------------------------------------ Period search

    void recherche_data() {
        QTest::addColumn<int>("N");
        QTest::addColumn<Forme>("forme");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("phi");
        QTest::addColumn<bool>("phase");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("P");           // expected period
        QTest::addColumn<int>("tolerance");   // on P
        QTest::addColumn<int>("debut");       // -1: not known exactly

        const auto S = Forme::Sinus;
        const auto C = Forme::SinusCentre;
        for (const bool ph : {true, false}) {
            const QByteArray m = ph ? " avec phase" : " sans phase";
            QTest::newRow("5 periodes" + m)
                << N2500 << S << 500.0 << 0.0 << ph << "" << 500 << 1 << -1;
            QTest::newRow("5 periodes dephasees" + m)
                << N2500 << S << 500.0 << 0.3 << ph << "" << 500 << 0 << -1;
            QTest::newRow("sur la moyenne, montant" + m)
                << N2500 << Forme::SurMoyenneMontant << 500.0 << 0.0 << ph << "" << 500 << 0 << 0;
            QTest::newRow("sur la moyenne, descendant" + m)
                << N2500 << Forme::SurMoyenneDescendant << 500.0 << 0.0 << ph << "" << 500 << 0
                << 0;
            // Less than one period: one crossing, in the middle; fin
            // reaches N.
            QTest::newRow("0,8 periode" + m)
                << N2500 << C << 2500 / 0.8 << 0.0 << ph
                << (ph ? MoinsDeDeuxPeriodes : MoinsDUnePeriode) << 1250 << 0 << 1250;
            QTest::newRow("1,2 periode" + m)
                << N2500 << S << 2500 / 1.2 << 0.0 << ph
                << (ph ? MoinsDeDeuxPeriodes : MoinsDUnePeriode) << 2083 << 1 << -1;
            // fin against N - P div 4, one sample on each side: the mean is
            // zero and the crossings are at 1249.5 (N - 1) / 2 -+ 833.
            QTest::newRow("fin = N - P div 4 - 1" + m)
                << N2500 << C << 1666.0 << 0.0 << ph << "" << 1666 << 0 << 417;
            QTest::newRow("fin = N - P div 4" + m)
                << 2498 << C << 1666.0 << 0.0 << ph << (ph ? MoinsDeDeuxPeriodes : MoinsDUnePeriode)
                << 1666 << 0 << 416;
            QTest::newRow("20 periodes" + m) << N2500 << S << 125.0 << 0.3 << ph
                                             << (ph ? PlusDeDixPeriodes : "") << 125 << 1 << -1;
            QTest::newRow("40 periodes" + m)
                << N2500 << S << 62.5 << 0.3 << ph << (ph ? PlusDeDixPeriodes : TropPeuDePoints)
                << 62 << 1 << -1;
        }
        // The period against N div 16 (156) with the phase, N div 32 (78)
        // without: crossings half a sample or more away from the samples.
        QTest::newRow("P = N div 16")
            << N2500 << C << 156.0 << 0.0 << true << PlusDeDixPeriodes << 156 << 0 << 2;
        QTest::newRow("P = N div 16 + 1")
            << N2500 << C << 157.2 << 0.0 << true << "" << 157 << 0 << 71;
        QTest::newRow("P = N div 16 sans phase")
            << N2500 << C << 156.0 << 0.0 << false << "" << 156 << 0 << 2;
        QTest::newRow("P = N div 32")
            << N2500 << C << 78.0 << 0.0 << false << TropPeuDePoints << 78 << 0 << 2;
        QTest::newRow("P = N div 32 + 1")
            << N2500 << C << 78.5 << 0.0 << false << "" << 79 << 0 << 33;
    }
    void recherche() {
        QFETCH(int, N);
        QFETCH(Forme, forme);
        QFETCH(double, T);
        QFETCH(double, phi);
        QFETCH(bool, phase);
        QFETCH(QString, message);
        QFETCH(int, P);
        QFETCH(int, tolerance);
        QFETCH(int, debut);

        InitGraphe(phase);
        Remplit(voie1_.Valeur, N, forme, T, 1.5, phi);
        const double incX = 2e-6;
        voie(0).valeurCourante = -1;
        int periode = -7;
        bool modifie = false;
        const bool ok = bode::litFrequence(N, voie1_, incX, *graphe_, periode, modifie, journal_);

        QCOMPARE(ok, message.isEmpty());
        QVERIFY2(std::abs(periode - P) <= tolerance, qPrintable(QString::number(periode)));
        if (message.isEmpty())
            QVERIFY(dialogues_.informations.isEmpty());
        else
            QCOMPARE(dialogues_.informations, QStringList{message});
        QVERIFY(dialogues_.erreurs.isEmpty());

        // The journal: the call, then the four lines of the search, all
        // written before any message.
        const QStringList lignes = journal();
        QCOMPARE(lignes.size(), 5);
        QCOMPARE(lignes[0], QStringLiteral("Bode : litFrequence"));
        QCOMPARE(lignes[1], QStringLiteral("Bode : NScreen=%1").arg(N));
        QVERIFY(lignes[2].startsWith(QStringLiteral("Bode : debut=")));
        QVERIFY(lignes[3].startsWith(QStringLiteral("Bode : fin=")));
        QCOMPARE(lignes[4], QStringLiteral("Bode : NPeriode=%1").arg(periode));
        const int d = lignes[2].mid(13).toInt();
        const int f = lignes[3].mid(11).toInt();
        QCOMPARE(f - d, periode);
        if (debut >= 0) QCOMPARE(d, debut);
        if (!message.isEmpty()) QCOMPARE(dialogues_.lignesAuMessage, QList<int>{5});

        // The mean of the whole reference curve is kept.
        long double somme = 0;
        for (int k = 0; k < N; ++k)
            somme += voie1_.Valeur[k];
        QCOMPARE(double(voie1_.valeurDC), double(somme / N));

        if (ok)
            QCOMPARE(voie(0).valeurCourante, 1.0 / periode / incX);
        else
            QCOMPARE(voie(0).valeurCourante, -1.0);
    }

    // A curve starting on its mean takes its direction from the second
    // sample: debut is sample 0 and one whole period follows.
    void surLaMoyenne() {
        Remplit(voie1_.Valeur, N2500, Forme::SurMoyenneMontant, 500);
        const bode::TCroisements c = bode::Croisements(voie1_.Valeur, N2500);
        QCOMPARE(double(c.moyenne), voie1_.Valeur[0]);
        QVERIFY(voie1_.Valeur[1] > voie1_.Valeur[0]);
        QCOMPARE(c.debut, 0);
        QCOMPARE(c.fin, 500);
        Remplit(voie1_.Valeur, N2500, Forme::SurMoyenneDescendant, 500);
        const bode::TCroisements d = bode::Croisements(voie1_.Valeur, N2500);
        QVERIFY(voie1_.Valeur[1] < voie1_.Valeur[0]);
        QCOMPARE(d.debut, 0);
        QCOMPARE(d.fin, 500);
    }

    // The frequency of 5 periods in 2500 samples.
    void frequence() {
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        int P = 0;
        bool modifie = false;
        QVERIFY(bode::litFrequence(N2500, voie1_, 4e-6, *graphe_, P, modifie, journal_));
        QCOMPARE(P, 500);
        QCOMPARE(voie(0).valeurCourante, 1 / (500 * 4e-6));
        QVERIFY(!modifie);
        QCOMPARE(voie(0).mini, 100.0);
        QCOMPARE(voie(0).maxi, 10000.0);
    }

    // No usable sample interval or no sample: false without a message,
    // the frequency and its axis untouched.
    void echecSilencieux_data() {
        QTest::addColumn<int>("N");
        QTest::addColumn<double>("incX");
        QTest::addColumn<int>("lignes");
        QTest::newRow("intervalle nul") << N2500 << 0.0 << 5;
        QTest::newRow("intervalle NaN") << N2500 << NaN << 5;
        QTest::newRow("intervalle infini") << N2500 << std::numeric_limits<double>::infinity() << 5;
        QTest::newRow("aucun echantillon") << 0 << 1e-5 << 1;
    }
    void echecSilencieux() {
        QFETCH(int, N);
        QFETCH(double, incX);
        QFETCH(int, lignes);
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        voie(0).valeurCourante = 123;
        int P = 0;
        bool modifie = false;
        QVERIFY(!bode::litFrequence(N, voie1_, incX, *graphe_, P, modifie, journal_));
        QVERIFY(dialogues_.informations.isEmpty());
        QVERIFY(dialogues_.erreurs.isEmpty());
        QVERIFY(!modifie);
        QCOMPARE(voie(0).valeurCourante, 123.0);
        QCOMPARE(voie(0).mini, 100.0);
        QCOMPARE(voie(0).maxi, 10000.0);
        QCOMPARE(journal().size(), lignes);
    }

    // The frequency axis widens by whole steps of the frequency's decade.
    void elargitFrequence_data() {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<bool>("modifie");
        QTest::newRow("23 456 Hz") << 23456.0 << 100.0 << 30000.0 << true;
        QTest::newRow("42 Hz") << 42.0 << 40.0 << 10000.0 << true;
        QTest::newRow("dans la gamme") << 1000.0 << 100.0 << 10000.0 << false;
    }
    void elargitFrequence() {
        QFETCH(double, f);
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(bool, modifie);
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        int P = 0;
        bool change = false;
        QVERIFY(bode::litFrequence(N2500, voie1_, 1 / (500 * f), *graphe_, P, change, journal_));
        QVERIFY(std::fabs(voie(0).valeurCourante - f) < f * 1e-12);
        QCOMPARE(voie(0).mini, mini);
        QCOMPARE(voie(0).maxi, maxi);
        QCOMPARE(change, modifie);
    }

    void elargitGamme_data() {
        QTest::addColumn<double>("mini");
        QTest::addColumn<double>("maxi");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("nouveauMini");
        QTest::addColumn<double>("nouveauMaxi");
        QTest::newRow("gain 12,3") << 0.1 << 10.0 << 12.3 << true << 0.1 << 20.0;
        QTest::newRow("gain 0,034") << 0.1 << 10.0 << 0.034 << true << 0.03 << 10.0;
        QTest::newRow("sur le maxi") << 0.1 << 10.0 << 10.0 << true << 0.1 << 10.0;
        QTest::newRow("juste au-dessus du maxi") << 0.1 << 10.0 << 10.5 << true << 0.1 << 20.0;
        QTest::newRow("sur le mini") << 0.1 << 10.0 << 0.1 << true << 0.1 << 10.0;
        QTest::newRow("juste sous le mini") << 0.1 << 10.0 << 0.099 << true << 0.09 << 10.0;
        QTest::newRow("des deux cotes") << 5.0 << 6.0 << 970.0 << true << 5.0 << 1000.0;
        QTest::newRow("nul") << 0.1 << 10.0 << 0.0 << false << 0.1 << 10.0;
        QTest::newRow("NaN") << 0.1 << 10.0 << NaN << false << 0.1 << 10.0;
        QTest::newRow("infini") << 0.1 << 10.0 << std::numeric_limits<double>::infinity() << false
                                << 0.1 << 10.0;
    }
    void elargitGamme() {
        QFETCH(double, mini);
        QFETCH(double, maxi);
        QFETCH(double, x);
        QFETCH(bool, ok);
        QFETCH(double, nouveauMini);
        QFETCH(double, nouveauMaxi);
        Tvoie v;
        v.mini = mini;
        v.maxi = maxi;
        bool modifie = false;
        QCOMPARE(bode::ElargitGamme(v, x, modifie), ok);
        QCOMPARE(v.mini, nouveauMini);
        QCOMPARE(v.maxi, nouveauMaxi);
        QCOMPARE(modifie, mini != nouveauMini || maxi != nouveauMaxi);
    }

    // ------------------------------------------------------ Gain and phase

    void gainPhase_data() {
        QTest::addColumn<int>("voieRef");
        QTest::addColumn<bool>("degre");
        QTest::addColumn<double>("A1");
        QTest::addColumn<double>("A2");
        QTest::addColumn<double>("retard"); // CH2 behind CH1, degrees
        QTest::addColumn<double>("offset2");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("phase"); // degrees
        for (const bool degre : {true, false}) {
            const QByteArray u = degre ? " (degres)" : " (radians)";
            QTest::newRow("egaux, CH1 ref" + u)
                << 1 << degre << 1.0 << 1.0 << 0.0 << 0.0 << 1.0 << 0.0;
            QTest::newRow("egaux, CH2 ref" + u)
                << 2 << degre << 1.0 << 1.0 << 0.0 << 0.0 << 1.0 << 0.0;
            QTest::newRow("moitie, quart de periode, CH1 ref" + u)
                << 1 << degre << 1.0 << 0.5 << 90.0 << 0.0 << 0.5 << -90.0;
            QTest::newRow("moitie, quart de periode, CH2 ref" + u)
                << 2 << degre << 1.0 << 0.5 << 90.0 << 0.0 << 2.0 << 90.0;
            QTest::newRow("45 degres de retard, CH1 ref" + u)
                << 1 << degre << 2.0 << 2.0 << 45.0 << 0.0 << 1.0 << -45.0;
            QTest::newRow("45 degres de retard, CH2 ref" + u)
                << 2 << degre << 2.0 << 2.0 << 45.0 << 0.0 << 1.0 << 45.0;
            // The means are taken out: an offset changes nothing.
            QTest::newRow("avance de 30 degres, decalage, CH1 ref" + u)
                << 1 << degre << 0.2 << 0.3 << -30.0 << 1.25 << 1.5 << 30.0;
            QTest::newRow("retard de 135 degres, CH1 ref" + u)
                << 1 << degre << 1.0 << 0.5 << 135.0 << -0.5 << 0.5 << -135.0;
        }
    }
    void gainPhase() {
        QFETCH(int, voieRef);
        QFETCH(bool, degre);
        QFETCH(double, A1);
        QFETCH(double, A2);
        QFETCH(double, retard);
        QFETCH(double, offset2);
        QFETCH(double, gain);
        QFETCH(double, phase);
        AngleDegre = degre;
        const double phi0 = 0.3;
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, A1, phi0);
        Remplit(voie2_.Valeur, N2500, Forme::Sinus, 500, A2, phi0 - retard * Pi / 180, offset2);
        const int P = Periode(voieRef);
        QCOMPARE(P, 500);
        bool modifie = false;
        QVERIFY(bode::calculGainPhase(P, voie1_, voie2_, voieRef, *graphe_, modifie));
        QVERIFY(dialogues_.erreurs.isEmpty());
        QVERIFY2(std::fabs(voie(1).valeurCourante - gain) < 1e-12 * gain,
                 qPrintable(QString::number(voie(1).valeurCourante, 'g', 17)));
        const double attendu = degre ? phase : phase * Pi / 180;
        const double tolerance = degre ? 1e-9 : 1e-9 * Pi / 180;
        QVERIFY2(std::fabs(voie(2).valeurCourante - attendu) < tolerance,
                 qPrintable(QString::number(voie(2).valeurCourante, 'g', 17)));
        QVERIFY(!modifie);
        // The statistics of both curves over the period.
        QVERIFY(std::fabs(double(voie1_.valeurEff) - A1 / std::sqrt(2.0)) < 1e-14);
        QVERIFY(std::fabs(double(voie2_.valeurDC) - offset2) < 1e-14);
    }

    // Without the phase only the gain is computed; the phase keeps its value.
    void gainSansPhase() {
        InitGraphe(false);
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        Remplit(voie2_.Valeur, N2500, Forme::Sinus, 500, 0.25, 0.3 - Pi / 2);
        voie(2).valeurCourante = 77;
        const int P = Periode(1);
        bool modifie = false;
        QVERIFY(bode::calculGainPhase(P, voie1_, voie2_, 1, *graphe_, modifie));
        QVERIFY(std::fabs(voie(1).valeurCourante - 0.25) < 1e-12);
        QCOMPARE(voie(2).valeurCourante, 77.0);
    }

    // A gain beyond the axis widens it and says so.
    void gainElargit() {
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 0.1, 0.3);
        Remplit(voie2_.Valeur, N2500, Forme::Sinus, 500, 1.23, 0.3);
        const int P = Periode(1);
        bool modifie = false;
        QVERIFY(bode::calculGainPhase(P, voie1_, voie2_, 1, *graphe_, modifie));
        QVERIFY(std::fabs(voie(1).valeurCourante - 12.3) < 1e-12);
        QVERIFY(modifie);
        QCOMPARE(voie(1).mini, 0.1);
        QCOMPARE(voie(1).maxi, 20.0);
    }

    // A flat reference over the period: the gain is NaN and its axis stays;
    // without the phase the point goes on.
    void referencePlateSansPhase() {
        InitGraphe(false);
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        Remplit(voie2_.Valeur, N2500, Forme::Sinus, 500, 0, 0, 0.42);
        bool modifie = false;
        QVERIFY(bode::calculGainPhase(500, voie1_, voie2_, 2, *graphe_, modifie));
        QVERIFY(std::isnan(voie(1).valeurCourante));
        QVERIFY(!modifie);
        QCOMPARE(voie(1).mini, 0.1);
        QCOMPARE(voie(1).maxi, 10.0);
        QVERIFY(dialogues_.erreurs.isEmpty());
        QCOMPARE(double(voie2_.valeurEff), 0.0);
    }

    // A flat non-reference curve without the phase: a zero gain, which has
    // no decade: the axis stays. On a decibel axis it has no value either:
    // refused with the reason, the graph's current gain untouched.
    void autrePlateSansPhase_data() {
        QTest::addColumn<bool>("dB");
        QTest::addColumn<int>("voieRef");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("linéaire") << false << 1 << QString();
        QTest::newRow("décibels, CH1 ref")
            << true << 1
            << "Gain nul, sans valeur en décibels : la voie CH2 ne varie pas sur une période. Le "
               "point n'est pas enregistré.";
        QTest::newRow("décibels, CH2 ref")
            << true << 2
            << "Gain nul, sans valeur en décibels : la voie CH1 ne varie pas sur une période. Le "
               "point n'est pas enregistré.";
    }
    void autrePlateSansPhase() {
        QFETCH(bool, dB);
        QFETCH(int, voieRef);
        QFETCH(QString, erreur);
        InitGraphe(false);
        voie(1).AxedB = dB;
        voie(1).valeurCourante = 0.5;
        bode::TvoieOsc& sinus = voieRef == 1 ? voie1_ : voie2_;
        bode::TvoieOsc& plat = voieRef == 1 ? voie2_ : voie1_;
        Remplit(sinus.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        Remplit(plat.Valeur, N2500, Forme::Sinus, 500, 0, 0, -0.3);
        bool modifie = false;
        QCOMPARE(bode::calculGainPhase(500, voie1_, voie2_, voieRef, *graphe_, modifie),
                 erreur.isEmpty());
        QCOMPARE(voie(1).valeurCourante, erreur.isEmpty() ? 0.0 : 0.5);
        QCOMPARE(dialogues_.erreurs, erreur.isEmpty() ? QStringList() : QStringList{erreur});
        QVERIFY(!modifie);
        QCOMPARE(voie(1).mini, 0.1);
        QCOMPARE(voie(1).maxi, 10.0);
    }

    // Both correlation sums zero: the phase is undefined, the error is
    // shown, the call fails and the graph keeps its current values.
    void phaseIndefinie_data() {
        QTest::addColumn<int>("voieRef");
        QTest::addColumn<int>("plate"); // 0: none, the sums cancel
        QTest::addColumn<QString>("message");
        QTest::newRow("CH2 plate, CH1 ref")
            << 1 << 2
            << "Phase indéterminée : la voie CH2 ne varie pas sur une période. Le point n'est "
               "pas enregistré.";
        QTest::newRow("CH1 plate, CH2 ref")
            << 2 << 1
            << "Phase indéterminée : la voie CH1 ne varie pas sur une période. Le point n'est "
               "pas enregistré.";
        QTest::newRow("reference plate, CH1 ref")
            << 1 << 1
            << "Phase indéterminée : la voie CH1 ne varie pas sur une période. Le point n'est "
               "pas enregistré.";
        QTest::newRow("sommes opposees")
            << 1 << 0
            << "Phase indéterminée : les deux sommes de corrélation sont nulles. Le point n'est "
               "pas enregistré.";
    }
    void phaseIndefinie() {
        QFETCH(int, voieRef);
        QFETCH(int, plate);
        QFETCH(QString, message);
        int P = 500;
        if (plate == 0) {
            // Over P = 4 with a shift of one sample: S0 = 1 - 1 - 1 + 1 and
            // S1 = 1 + 1 - 1 - 1.
            P = 4;
            const double x1[] = {1, -1, 1, -1, 1};
            const double x2[] = {1, 1, -1, -1, 1};
            for (int i = 0; i < 5; ++i) {
                voie1_.Valeur[i] = x1[i];
                voie2_.Valeur[i] = x2[i];
            }
        } else {
            bode::TvoieOsc& plat = plate == 1 ? voie1_ : voie2_;
            bode::TvoieOsc& sinus = plate == 1 ? voie2_ : voie1_;
            Remplit(sinus.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
            Remplit(plat.Valeur, N2500, Forme::Sinus, 500, 0, 0, 0.3);
        }
        voie(1).valeurCourante = 11;
        voie(2).valeurCourante = 22;
        bool modifie = false;
        QVERIFY(!bode::calculGainPhase(P, voie1_, voie2_, voieRef, *graphe_, modifie));
        QCOMPARE(dialogues_.erreurs, QStringList{message});
        QVERIFY(dialogues_.informations.isEmpty());
        QCOMPARE(voie(1).valeurCourante, 11.0);
        QCOMPARE(voie(2).valeurCourante, 22.0);
        QCOMPARE(voie(1).mini, 0.1);
        QCOMPARE(voie(1).maxi, 10.0);
        QVERIFY(!modifie);
    }

    void voieRefIncorrecte_data() {
        QTest::addColumn<int>("voieRef");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
    }
    void voieRefIncorrecte() {
        QFETCH(int, voieRef);
        Remplit(voie1_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        Remplit(voie2_.Valeur, N2500, Forme::Sinus, 500, 1, 0.3);
        bool modifie = false;
        QVERIFY_THROWS_EXCEPTION(
            Erreur, bode::calculGainPhase(500, voie1_, voie2_, voieRef, *graphe_, modifie));
    }

    // A period whose quarter-shifted sum would run past the buffer.
    void periodeTropLongue() {
        bool modifie = false;
        QVERIFY_THROWS_EXCEPTION(Erreur,
                                 bode::calculGainPhase(4002, voie1_, voie2_, 1, *graphe_, modifie));
        InitGraphe(false);
        bode::calculGainPhase(5001, voie1_, voie2_, 1, *graphe_, modifie);
        QVERIFY(std::isnan(voie(1).valeurCourante));
    }
};

QTEST_MAIN(TestGainPhase)
#include "test_gainphase.moc"
