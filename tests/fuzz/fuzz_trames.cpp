// Link frames and macros: the bytes a client sends, given to the frame
// reader (lien::TLecteurTrames) in pieces, and every payload decoded as a
// macro and cut into lines. The first input byte sets the size of the
// pieces (1 to 64 bytes), the rest is the stream.
//
// Rules checked besides crashes and undefined behaviour:
// - the frames given, coded again, are exactly the start of the stream;
// - what is left is an unfinished frame, or the header that made the reader
//   stop (unknown kind, length over the limit), after which nothing comes;
// - a decoded macro codes back to the same text, and its lines hold no
//   line break.

#include "commun.h"

#include "link/protocole.h"

namespace {

using namespace lien;

void verifieMacro(const QByteArray& charge) {
    const QString texte = DecodeMacro(charge);
    FUZZ_VERIFIE(DecodeMacro(CodeMacro(texte)) == texte);
    FUZZ_VERIFIE(texte.size() <= charge.size());
    for (const QString& ligne : LignesMacro(texte))
        FUZZ_VERIFIE(!ligne.contains(QChar('\r')) && !ligne.contains(QChar('\n')));
    QString majuscules = texte; // ASCII letters only
    for (QChar& c : majuscules)
        if (c >= QChar('a') && c <= QChar('z')) c = QChar(c.unicode() - ('a' - 'A'));
    FUZZ_VERIFIE(MemeNom(texte, majuscules) && MemeNom(majuscules, texte));
}

bool enteteValide(const QByteArray& octets) {
    const char type = octets.at(0);
    const auto u = [&octets](int i) { return static_cast<quint32>(static_cast<uchar>(octets[i])); };
    const quint32 longueur = (u(1) << 24) | (u(2) << 16) | (u(3) << 8) | u(4);
    return QByteArray("CVXAND").contains(type) && longueur <= TailleMaxCharge;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    if (taille == 0) return 0;
    const qsizetype morceau = 1 + data[0] % 64;
    const QByteArray flux = Octets(data + 1, taille - 1);

    TLecteurTrames lecteur;
    QByteArray recodees;
    for (qsizetype debut = 0; debut < flux.size(); debut += morceau) {
        lecteur.Ajoute(flux.mid(debut, morceau));
        while (const std::optional<TMessage> m = lecteur.Suivant()) {
            FUZZ_VERIFIE(m->charge.size() <= static_cast<qsizetype>(TailleMaxCharge));
            recodees += CodeTrame(m->type, m->charge);
            verifieMacro(m->charge);
        }
    }
    FUZZ_VERIFIE(flux.startsWith(recodees));
    const QByteArray reste = flux.mid(recodees.size());
    if (lecteur.Invalide()) {
        FUZZ_VERIFIE(reste.size() >= TailleEntete && !enteteValide(reste));
        lecteur.Ajoute(CodeTrame(TTrame::Accuse));
        FUZZ_VERIFIE(!lecteur.Suivant() && lecteur.Invalide());
    } else if (reste.size() >= TailleEntete) {
        FUZZ_VERIFIE(enteteValide(reste));
        const auto u = [&reste](int i) {
            return static_cast<qsizetype>(static_cast<uchar>(reste[i]));
        };
        const qsizetype longueur = (u(1) << 24) | (u(2) << 16) | (u(3) << 8) | u(4);
        FUZZ_VERIFIE(reste.size() < TailleEntete + longueur);
    }
    return 0;
}
