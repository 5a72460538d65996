// Binary blocks of the replies (LitBlocBinaire) and their samples
// (Echantillons, EchantillonsDansVecteur). The 1st byte chooses the rules:
// bit 0 "#0" accepted, bit 1 LF required, bit 2 start given by the 2nd byte
// (else the first '#'), bits 4-5 the bound (0, 16, 1200 bytes or
// ReponseMaxi); the rest is the reply.
//
// Rules checked besides crashes and undefined behaviour:
// - the data are never longer than the bound;
// - a definite block "#<n><digits>" gives exactly the announced length, the
//   reply's bytes right after the digits, followed by nothing, LF or CR LF
//   (nothing only when LF is not required);
// - an indefinite block "#0" gives the bytes between "#0" and the last LF;
// - every error names the block ("Bloc binaire...");
// - the samples are the data bytes cut in widths of 1 or 2, within the range
//   of their coding, and a curve takes at most TailleVecteur of them.

#include "commun.h"

#include "data/erreurs.h"
#include "transport/blocbinaire.h"

namespace {

void verifieErreur(const Erreur& e) {
    FUZZ_VERIFIE(e.texte().startsWith(QStringLiteral("Bloc binaire")));
}

void verifieBloc(const QByteArray& reponse, const TReglesBloc& regles, const QByteArray& donnees) {
    FUZZ_VERIFIE(donnees.size() <= regles.maxi);
    const qsizetype diese = regles.debut >= 0 ? regles.debut : reponse.indexOf('#');
    FUZZ_VERIFIE(diese >= 0 && diese + 1 < reponse.size() && reponse.at(diese) == '#');
    const char n = reponse.at(diese + 1);
    if (n == '0') {
        FUZZ_VERIFIE(regles.indefiniAdmis);
        FUZZ_VERIFIE(reponse.endsWith('\n'));
        FUZZ_VERIFIE(donnees == reponse.mid(diese + 2, reponse.size() - diese - 3));
        return;
    }
    FUZZ_VERIFIE(n >= '1' && n <= '9');
    const int chiffres = n - '0';
    qsizetype annonces = 0;
    for (int i = 0; i < chiffres; ++i) {
        const char c = reponse.at(diese + 2 + i);
        FUZZ_VERIFIE(c >= '0' && c <= '9');
        annonces = annonces * 10 + (c - '0');
    }
    FUZZ_VERIFIE(donnees.size() == annonces);
    const qsizetype debutDonnees = diese + 2 + chiffres;
    FUZZ_VERIFIE(donnees == reponse.mid(debutDonnees, annonces));
    const QByteArray suite = reponse.mid(debutDonnees + annonces);
    FUZZ_VERIFIE(suite == "\n" || suite == "\r\n" || (suite.isEmpty() && !regles.finLigneExigee));
}

void verifieEchantillons(const QByteArray& donnees, TCodageEchantillons codage) {
    const int largeur = TailleEchantillon(codage);
    const bool entiers = donnees.size() % largeur == 0;
    try {
        const std::vector<int> valeurs = Echantillons(donnees, codage);
        FUZZ_VERIFIE(entiers);
        FUZZ_VERIFIE(static_cast<qsizetype>(valeurs.size()) * largeur == donnees.size());
        const bool signe = codage == TCodageEchantillons::Signe8 ||
                           codage == TCodageEchantillons::Signe16MSB ||
                           codage == TCodageEchantillons::Signe16LSB;
        const int bits = 8 * largeur;
        const int mini = signe ? -(1 << (bits - 1)) : 0;
        const int maxi = signe ? (1 << (bits - 1)) - 1 : (1 << bits) - 1;
        for (const int v : valeurs)
            FUZZ_VERIFIE(v >= mini && v <= maxi);
    } catch (const Erreur& e) {
        verifieErreur(e);
        FUZZ_VERIFIE(!entiers);
    }
    VecteurOsc vecteur;
    try {
        const int n = EchantillonsDansVecteur(donnees, codage, vecteur);
        FUZZ_VERIFIE(entiers);
        FUZZ_VERIFIE(n >= 0 && n <= TailleVecteur);
        FUZZ_VERIFIE(static_cast<qsizetype>(n) * largeur == donnees.size());
    } catch (const Erreur& e) {
        verifieErreur(e);
        FUZZ_VERIFIE(!entiers || donnees.size() / largeur > TailleVecteur);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    if (taille < 2) return 0;
    const uint8_t choix = data[0];
    static constexpr qsizetype bornes[] = {0, 16, 1200, ReponseMaxi};
    TReglesBloc regles;
    regles.indefiniAdmis = choix & 1;
    regles.finLigneExigee = choix & 2;
    regles.debut = (choix & 4) ? data[1] : -1;
    regles.maxi = bornes[(choix >> 4) & 3];
    const QByteArray reponse = Octets(data + 2, taille - 2);

    QByteArray donnees;
    try {
        donnees = LitBlocBinaire(reponse, regles);
    } catch (const Erreur& e) {
        verifieErreur(e);
        return 0;
    }
    verifieBloc(reponse, regles, donnees);
    for (const auto codage :
         {TCodageEchantillons::NonSigne8, TCodageEchantillons::Signe8,
          TCodageEchantillons::NonSigne16MSB, TCodageEchantillons::NonSigne16LSB,
          TCodageEchantillons::Signe16MSB, TCodageEchantillons::Signe16LSB})
        verifieEchantillons(donnees, codage);
    return 0;
}
