// Binary blocks of the replies (IEEE 488.2 arbitrary blocks) read as bytes,
// then turned into samples: the replies of the makers' manuals, every error
// with its whole message, and the bounds (block size, length digits, points
// of a curve).

#include "data/erreurs.h"
#include "data/traduction.h"
#include "transport/blocbinaire.h"
#include "support/texteerreur.h"

#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(TCodageEchantillons)

namespace {

// `n` bytes going through all 256 values from `premier`: NUL, CR, LF, '#'
// and bytes that are no UTF-8 among them.
QByteArray Motif(qsizetype n, int premier = 0) {
    QByteArray b;
    for (qsizetype i = 0; i < n; ++i)
        b += static_cast<char>((premier + i) & 0xFF);
    return b;
}

TReglesBloc Regles(qsizetype debut, qsizetype maxi, bool indefini, bool finExigee) {
    TReglesBloc r;
    r.debut = debut;
    r.maxi = maxi;
    r.indefiniAdmis = indefini;
    r.finLigneExigee = finExigee;
    return r;
}

} // namespace

class TestBlocBinaire : public QObject {
    Q_OBJECT
private slots:
    void lit_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<qsizetype>("debut");
        QTest::addColumn<qsizetype>("maxi");
        QTest::addColumn<bool>("indefini");
        QTest::addColumn<bool>("finExigee");
        QTest::addColumn<QByteArray>("donnees");
        const qsizetype auto_ = -1;
        const qsizetype max = ReponseMaxi;
        // Rigol DS1000Z programming guide, :WAVeform:DATA?: "#9000001200" then
        // 1200 bytes (the first one 8E in the guide's figure), then LF.
        QTest::newRow("Rigol DS1000Z :WAV:DATA?")
            << QByteArray("#9000001200") + Motif(1200, 0x8E) + "\n"
            << auto_ << max << false << true << Motif(1200, 0x8E);
        // Keysight InfiniiVision, :WAVeform:DATA? with the headers on.
        QTest::newRow("Keysight :WAV:DATA avec en-tête")
            << QByteArray(":WAV:DATA #800001000") + Motif(1000, 0x80) + "\n"
            << auto_ << max << false << true << Motif(1000, 0x80);
        // Tektronix programmer manual, CURVe?: "#<x><yyy><data><newline>",
        // yyy = 500, x = 3.
        QTest::newRow("Tektronix CURVe? RIBinary")
            << QByteArray(":CURVE #3500") + Motif(500, 0xF0) + "\n"
            << auto_ << max << false << true << Motif(500, 0xF0);
        // Siglent SDS programming guide, C1:WF? DAT2.
        QTest::newRow("Siglent C1:WF? DAT2")
            << QByteArray("C1:WF DAT2,#9000001400") + Motif(1400, 0x00) + "\n"
            << auto_ << max << false << true << Motif(1400, 0x00);
        QTest::newRow("Siglent, début donné") << QByteArray("C1:WF DAT2,#14abcd\n") << qsizetype(11)
                                              << max << false << false << QByteArray("abcd");
        QTest::newRow("début donné après un autre #") << QByteArray("A#B,#13xyz") << qsizetype(4)
                                                      << max << false << false << QByteArray("xyz");
        QTest::newRow("sans fin de ligne, non exigée")
            << QByteArray("#15abcde") << auto_ << max << false << false << QByteArray("abcde");
        QTest::newRow("CR LF toléré")
            << QByteArray("#15abcde\r\n") << auto_ << max << false << true << QByteArray("abcde");
        QTest::newRow("bloc vide")
            << QByteArray("#10\n") << auto_ << max << false << true << QByteArray();
        QTest::newRow("données qui finissent par LF")
            << QByteArray("#13ab\n\n") << auto_ << max << false << true << QByteArray("ab\n");
        QTest::newRow("NUL et octets hors UTF-8 gardés")
            << QByteArray("#18\0\xff\xfe\xc3\x28\x80\0\xc0\n", 12) << auto_ << max << false << true
            << QByteArray("\0\xff\xfe\xc3\x28\x80\0\xc0", 8);
        QTest::newRow("longueur exactement au maximum")
            << QByteArray("#210") + Motif(10) + "\n"
            << auto_ << qsizetype(10) << false << true << Motif(10);
        QTest::newRow("maximum des transports") << QByteArray("#565536") + Motif(max) + "\n"
                                                << auto_ << max << false << true << Motif(max);
        QTest::newRow("9 chiffres de longueur")
            << QByteArray("#9000000003abc") << auto_ << max << false << false << QByteArray("abc");
        QTest::newRow("1 chiffre de longueur") << QByteArray("#19123456789\n") << auto_ << max
                                               << false << true << QByteArray("123456789");
        // IEEE 488.2, 8.7.10: the data end at the last LF of the reply.
        QTest::newRow("indéfini") << QByteArray("#0a\nb\r\n") << auto_ << max << true << false
                                  << QByteArray("a\nb\r");
        QTest::newRow("indéfini vide")
            << QByteArray("#0\n") << auto_ << max << true << false << QByteArray();
        QTest::newRow("indéfini exactement au maximum")
            << QByteArray("#0") + Motif(10, 0x20) + "\n"
            << auto_ << qsizetype(10) << true << false << Motif(10, 0x20);
    }
    void lit() {
        QFETCH(QByteArray, reponse);
        QFETCH(qsizetype, debut);
        QFETCH(qsizetype, maxi);
        QFETCH(bool, indefini);
        QFETCH(bool, finExigee);
        QFETCH(QByteArray, donnees);
        const QByteArray lu = LitBlocBinaire(reponse, Regles(debut, maxi, indefini, finExigee));
        QCOMPARE(lu.size(), donnees.size());
        QCOMPARE(lu, donnees);
    }

    void erreur_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<qsizetype>("debut");
        QTest::addColumn<qsizetype>("maxi");
        QTest::addColumn<bool>("indefini");
        QTest::addColumn<bool>("finExigee");
        QTest::addColumn<QString>("message");
        const qsizetype auto_ = -1;
        const qsizetype max = ReponseMaxi;
        QTest::newRow("aucun #") << QByteArray("1,2,3\n") << auto_ << max << false << false
                                 << "Bloc binaire absent : aucun « # » dans la réponse de 6 "
                                    "octets.";
        QTest::newRow("réponse vide") << QByteArray() << auto_ << max << false << false
                                      << "Bloc binaire absent : aucun « # » dans la réponse de 0 "
                                         "octet.";
        QTest::newRow("pas de # au début donné")
            << QByteArray("DAT2,#13abc") << qsizetype(4) << max << false << false
            << "Bloc binaire absent : pas de « # » à la position 4 de la réponse de 11 octets.";
        QTest::newRow("début donné au-delà de la réponse")
            << QByteArray("#13abc") << qsizetype(6) << max << false << false
            << "Bloc binaire absent : pas de « # » à la position 6 de la réponse de 6 octets.";
        QTest::newRow("# final") << QByteArray("DAT2,#") << auto_ << max << false << false
                                 << "Bloc binaire coupé après « # » : le nombre de chiffres de la "
                                    "longueur manque.";
        QTest::newRow("#A") << QByteArray("#A123") << auto_ << max << false << false
                            << "Bloc binaire incorrect : « A » après « # » au lieu du nombre de "
                               "chiffres de la longueur (1 à 9).";
        QTest::newRow("# puis NUL") << QByteArray("#\0", 2) << auto_ << max << false << false
                                    << "Bloc binaire incorrect : « \\x00 » après « # » au lieu du "
                                       "nombre de chiffres de la longueur (1 à 9).";
        QTest::newRow("#0 non admis") << QByteArray("#0abc\n") << auto_ << max << false << false
                                      << "Bloc binaire de longueur indéfinie (« #0 ») : cet "
                                         "appareil doit annoncer sa longueur (#1 à #9).";
        QTest::newRow("indéfini sans LF final")
            << QByteArray("#0abc") << auto_ << max << true << false
            << "Bloc binaire de longueur indéfinie (« #0 ») sans fin de ligne finale : 3 octets "
               "reçus.";
        QTest::newRow("indéfini un octet au-delà du maximum")
            << QByteArray("#0") + Motif(11, 0x20) + "\n"
            << auto_ << qsizetype(10) << true << false
            << "Bloc binaire trop long : 11 octets reçus, au plus 10 admis.";
        QTest::newRow("longueur pas en chiffres")
            << QByteArray("#4 12x") << auto_ << max << false << false
            << "Bloc binaire incorrect : longueur «  12x » annoncée sur 4 chiffres, qui ne sont "
               "pas "
               "tous des chiffres.";
        QTest::newRow("longueur avec un octet binaire")
            << QByteArray("#31\xff"
                          "0")
            << auto_ << max << false << false
            << "Bloc binaire incorrect : longueur « 1\\xFF0 » annoncée sur 3 chiffres, qui ne sont "
               "pas tous des chiffres.";
        QTest::newRow("longueur coupée") << QByteArray("#9000") << auto_ << max << false << false
                                         << "Bloc binaire coupé : longueur annoncée sur 9 "
                                            "chiffres, 3 reçus.";
        QTest::newRow("longueur sur 1 chiffre, absente")
            << QByteArray("#1") << auto_ << max << false << false
            << "Bloc binaire coupé : longueur annoncée sur 1 chiffre, 0 reçu.";
        QTest::newRow("coupé, rien reçu") << QByteArray("#11") << auto_ << max << false << false
                                          << "Bloc binaire coupé : 1 octet annoncé, 0 reçu.";
        QTest::newRow("un octet au-delà du maximum")
            << QByteArray("#211") + Motif(11) + "\n"
            << auto_ << qsizetype(10) << false << true
            << "Bloc binaire trop long : 11 octets annoncés, au plus 10 admis.";
        QTest::newRow("un octet au-delà du maximum des transports")
            << QByteArray("#565537") + Motif(max + 1) + "\n"
            << auto_ << max << false << true
            << "Bloc binaire trop long : 65537 octets annoncés, au plus 65536 admis.";
        QTest::newRow("9 chiffres, bien trop long")
            << QByteArray("#9999999999") << auto_ << max << false << false
            << "Bloc binaire trop long : 999999999 octets annoncés, au plus 65536 admis.";
        QTest::newRow("coupé") << QByteArray("#9000001200") + Motif(1100) << auto_ << max << false
                               << false << "Bloc binaire coupé : 1200 octets annoncés, 1100 reçus.";
        QTest::newRow("coupé d'un octet") << QByteArray("#15abcd") << auto_ << max << false << false
                                          << "Bloc binaire coupé : 5 octets annoncés, 4 reçus.";
        QTest::newRow("octet après la fin de ligne")
            << QByteArray("#13abc\nX") << auto_ << max << false << false
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 2 octets (« \\x0AX "
               "») au lieu de la seule fin de ligne.";
        QTest::newRow("deux fins de ligne")
            << QByteArray("#13abc\n\n") << auto_ << max << false << false
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 2 octets (« "
               "\\x0A\\x0A ») au lieu de la seule fin de ligne.";
        // Only the first '#' counts: a second block is trailing bytes.
        QTest::newRow("premier # seul lu")
            << QByteArray("A#13xyz,#13uvw") << auto_ << max << false << false
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 7 octets (« ,#13uvw "
               "») au lieu de la seule fin de ligne.";
        QTest::newRow("CR seul") << QByteArray("#13abc\r") << auto_ << max << false << false
                                 << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis "
                                    "1 octet (« \\x0D ») au lieu de la seule fin de ligne.";
        QTest::newRow("octets en trop, longs")
            << QByteArray("#11a") + Motif(20, 0x41) << auto_ << max << false << false
            << "Bloc binaire suivi d'octets en trop : 1 octet annoncé, puis 20 octets (« "
               "ABCDEFGHIJKLMNOP… ») au lieu de la seule fin de ligne.";
        QTest::newRow("fin de ligne exigée absente")
            << QByteArray("#9000001200") + Motif(1200) << auto_ << max << false << true
            << "Bloc binaire sans fin de ligne : la réponse s'arrête après 1200 octets de "
               "données, sans « \\n ».";
    }
    void erreur() {
        QFETCH(QByteArray, reponse);
        QFETCH(qsizetype, debut);
        QFETCH(qsizetype, maxi);
        QFETCH(bool, indefini);
        QFETCH(bool, finExigee);
        QFETCH(QString, message);
        QCOMPARE(
            TexteErreur([&] { LitBlocBinaire(reponse, Regles(debut, maxi, indefini, finExigee)); }),
            message);
    }

    // The same errors under an English interface: the counts in English's
    // plural forms (0 takes the plural there, the singular in French).
    void erreurEnAnglais_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<qsizetype>("debut");
        QTest::addColumn<QString>("message");
        QTest::newRow("réponse vide") << QByteArray() << qsizetype(-1)
                                      << "No binary block: no \"#\" in the answer of 0 bytes.";
        QTest::newRow("coupé, rien reçu") << QByteArray("#11") << qsizetype(-1)
                                          << "Binary block cut: 1 byte announced, 0 received.";
        QTest::newRow("coupé d'un octet") << QByteArray("#15abcd") << qsizetype(-1)
                                          << "Binary block cut: 5 bytes announced, 4 received.";
        QTest::newRow("longueur sur 1 chiffre, absente")
            << QByteArray("#1") << qsizetype(-1)
            << "Binary block cut: length announced on 1 digit, 0 received.";
        QTest::newRow("CR seul") << QByteArray("#13abc\r") << qsizetype(-1)
                                 << "Binary block followed by extra bytes: 3 bytes announced, then "
                                    "1 byte (\"\\x0D\") instead of the line end alone.";
    }
    void erreurEnAnglais() {
        QFETCH(QByteArray, reponse);
        QFETCH(qsizetype, debut);
        QFETCH(QString, message);
        QVERIFY(InstalleLangue(TLangue::Anglais, false));
        const QString lu = TexteErreur(
            [&] { LitBlocBinaire(reponse, Regles(debut, 65536, false, false)); });
        InstalleLangue(TLangue::Francais, false);
        QCOMPARE(lu, message);
    }

    // One byte after the line end is padding where the rules admit it (a
    // Rigol DS1000Z sends one at times after :WAVeform:DATA?'s LF): the
    // data stand; two bytes, a byte without line end, or a byte where the
    // rules do not admit one are errors. Each row: the reply, the padding
    // admitted, the data (none: the error).
    void bourrage_data() {
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<bool>("admis");
        QTest::addColumn<QByteArray>("donnees");
        QTest::addColumn<QString>("message");
        QTest::newRow("LF puis NUL") << QByteArray("#9000000003abc\n\0", 16) << true
                                     << QByteArray("abc") << QString();
        QTest::newRow("CR LF puis octet") << QByteArray("#13abc\r\n\xff") << true
                                          << QByteArray("abc") << QString();
        QTest::newRow("LF seul") << QByteArray("#13abc\n") << true << QByteArray("abc")
                                 << QString();
        QTest::newRow("deux octets après LF")
            << QByteArray("#13abc\nXY") << true << QByteArray()
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 3 octets (« \\x0AXY "
               "») au lieu de la seule fin de ligne.";
        QTest::newRow("octet sans LF")
            << QByteArray("#13abcX") << true << QByteArray()
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 1 octet (« X ») au "
               "lieu de la seule fin de ligne.";
        QTest::newRow("bourrage non admis")
            << QByteArray("#13abc\nX") << false << QByteArray()
            << "Bloc binaire suivi d'octets en trop : 3 octets annoncés, puis 2 octets (« \\x0AX "
               "») au lieu de la seule fin de ligne.";
    }
    void bourrage() {
        QFETCH(QByteArray, reponse);
        QFETCH(bool, admis);
        QFETCH(QByteArray, donnees);
        QFETCH(QString, message);
        TReglesBloc r = Regles(0, 5001, false, true);
        r.octetDeBourrage = admis;
        if (message.isEmpty())
            QCOMPARE(LitBlocBinaire(reponse, r), donnees);
        else
            QCOMPARE(TexteErreur([&] { LitBlocBinaire(reponse, r); }), message);
    }

    void reglesParDefaut() {
        // By default: the first '#', the transports' bound, no "#0", LF optional.
        QCOMPARE(LitBlocBinaire(QByteArray(":WAV:DATA #15abcde")), QByteArray("abcde"));
        QCOMPARE(TexteErreur([] { LitBlocBinaire(QByteArray("#0abc\n")); }),
                 QStringLiteral("Bloc binaire de longueur indéfinie (« #0 ») : cet appareil doit "
                                "annoncer sa longueur (#1 à #9)."));
        QCOMPARE(TexteErreur([] { LitBlocBinaire(QByteArray("#565537")); }),
                 QStringLiteral("Bloc binaire trop long : 65537 octets annoncés, au plus 65536 "
                                "admis."));
    }

    void echantillons_data() {
        QTest::addColumn<QByteArray>("donnees");
        QTest::addColumn<TCodageEchantillons>("codage");
        QTest::addColumn<QList<int>>("valeurs");
        using C = TCodageEchantillons;
        const QByteArray bornes8("\x00\x01\x7f\x80\xfe\xff", 6);
        QTest::newRow("non signé 8 (Rigol BYTE)")
            << bornes8 << C::NonSigne8 << QList<int>{0, 1, 127, 128, 254, 255};
        QTest::newRow("signé 8 (Tektronix RIBinary, Siglent DAT2)")
            << bornes8 << C::Signe8 << QList<int>{0, 1, 127, -128, -2, -1};
        const QByteArray mots("\x00\x01\x7f\xff\x80\x00\xff\xff", 8);
        QTest::newRow("non signé 16 MSB")
            << mots << C::NonSigne16MSB << QList<int>{1, 32767, 32768, 65535};
        QTest::newRow("non signé 16 LSB")
            << mots << C::NonSigne16LSB << QList<int>{256, 65407, 128, 65535};
        QTest::newRow("signé 16 MSB (RIBinary largeur 2)")
            << mots << C::Signe16MSB << QList<int>{1, 32767, -32768, -1};
        QTest::newRow("signé 16 LSB (SRIBinary largeur 2)")
            << mots << C::Signe16LSB << QList<int>{256, -129, 128, -1};
        QTest::newRow("vide, 16 bits") << QByteArray() << C::Signe16MSB << QList<int>{};
    }
    void echantillons() {
        QFETCH(QByteArray, donnees);
        QFETCH(TCodageEchantillons, codage);
        QFETCH(QList<int>, valeurs);
        const std::vector<int> lus = Echantillons(donnees, codage);
        QCOMPARE(QList<int>(lus.begin(), lus.end()), valeurs);
        VecteurOsc v;
        v.fill(12345.0);
        QCOMPARE(EchantillonsDansVecteur(donnees, codage, v), valeurs.size());
        for (int i = 0; i < valeurs.size(); ++i)
            QCOMPARE(v[i], double(valeurs[i]));
        QCOMPARE(v[int(valeurs.size())], 12345.0); // nothing written past the samples
    }

    void motImpair() {
        for (const auto codage :
             {TCodageEchantillons::NonSigne16MSB, TCodageEchantillons::NonSigne16LSB,
              TCodageEchantillons::Signe16MSB, TCodageEchantillons::Signe16LSB}) {
            const QString attendu = QStringLiteral(
                "Bloc binaire de mots de 16 bits avec un nombre impair d'octets : 1201.");
            QCOMPARE(TexteErreur([&] { Echantillons(Motif(1201), codage); }), attendu);
            VecteurOsc v;
            QCOMPARE(TexteErreur([&] { EchantillonsDansVecteur(Motif(1201), codage, v); }),
                     attendu);
        }
    }

    // A curve holds TailleVecteur (5001) points at most.
    void vecteur_data() {
        QTest::addColumn<qsizetype>("octets");
        QTest::addColumn<TCodageEchantillons>("codage");
        QTest::addColumn<QString>("message");
        using C = TCodageEchantillons;
        QTest::newRow("5001 octets") << qsizetype(5001) << C::Signe8 << QString();
        QTest::newRow("5002 octets")
            << qsizetype(5002) << C::NonSigne8
            << "Bloc binaire trop long pour une courbe : 5002 points, au plus 5001.";
        QTest::newRow("5001 mots") << qsizetype(10002) << C::Signe16LSB << QString();
        QTest::newRow("5002 mots")
            << qsizetype(10004) << C::Signe16MSB
            << "Bloc binaire trop long pour une courbe : 5002 points, au plus 5001.";
    }
    void vecteur() {
        QFETCH(qsizetype, octets);
        QFETCH(TCodageEchantillons, codage);
        QFETCH(QString, message);
        const QByteArray donnees = Motif(octets, 7);
        VecteurOsc v;
        v.fill(12345.0);
        if (!message.isEmpty()) {
            QCOMPARE(TexteErreur([&] { EchantillonsDansVecteur(donnees, codage, v); }), message);
            QCOMPARE(v[0], 12345.0); // refused before anything is written
            return;
        }
        QCOMPARE(EchantillonsDansVecteur(donnees, codage, v), TailleVecteur);
        const std::vector<int> attendus = Echantillons(donnees, codage);
        QCOMPARE(attendus.size(), size_t(TailleVecteur));
        QCOMPARE(v[0], double(attendus.front()));
        QCOMPARE(v[IndiceMax], double(attendus.back()));
    }

    // From the reply to the curve: the Rigol reply of the guide, BYTE format.
    void reponseRigolEnCourbe() {
        const QByteArray reponse = QByteArray("#9000001200") + Motif(1200, 0x8E) + "\n";
        VecteurOsc v;
        const int n =
            EchantillonsDansVecteur(LitBlocBinaire(reponse, Regles(-1, ReponseMaxi, false, true)),
                                    TCodageEchantillons::NonSigne8, v);
        QCOMPARE(n, 1200);
        QCOMPARE(v[0], 142.0);   // 8E
        QCOMPARE(v[113], 255.0); // FF
        QCOMPARE(v[114], 0.0);
        QCOMPARE(v[1199], double((0x8E + 1199) & 0xFF));
    }
};

QTEST_GUILESS_MAIN(TestBlocBinaire)
#include "test_blocbinaire.moc"
