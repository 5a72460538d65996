#include "transport/blocbinaire.h"

#include "data/erreurs.h"
#include "data/tr.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

// The counted words of the messages ("2 octets reçus", "1 byte received").
const char* const OctetsRecus = QT_TRANSLATE_N_NOOP("Ondaxis", "%n octet(s) reçu(s)");
const char* const OctetsAnnonces = QT_TRANSLATE_N_NOOP("Ondaxis", "%n octet(s) annoncé(s)");
const char* const Recus = QT_TRANSLATE_N_NOOP("Ondaxis", "%n reçu(s)");
const char* const Chiffres = QT_TRANSLATE_N_NOOP("Ondaxis", "%n chiffre(s)");

bool Chiffre(char c) {
    return c >= '0' && c <= '9';
}

// IEEE 488.2, 8.7.10: "#0", then bytes up to the NL sent with END, that is
// the last byte of the reply.
QByteArray LitIndefini(const QByteArray& reponse, qsizetype debutDonnees, qsizetype maxi) {
    const qsizetype recus = reponse.size() - debutDonnees;
    if (recus == 0 || reponse.back() != '\n')
        throw Erreur(Ondaxis::tr("Bloc binaire de longueur indéfinie (« #0 ») sans fin de ligne "
                                 "finale : %1.")
                         .arg(Ondaxis::Compte(recus, OctetsRecus)));
    const qsizetype taille = recus - 1;
    if (taille > maxi)
        throw Erreur(Ondaxis::tr("Bloc binaire trop long : %1, au plus %2 admis.")
                         .arg(Ondaxis::Compte(taille, OctetsRecus))
                         .arg(maxi));
    return reponse.mid(debutDonnees, taille);
}

} // namespace

QByteArray LitBlocBinaire(const QByteArray& reponse, const TReglesBloc& regles) {
    const qsizetype taille = reponse.size();
    qsizetype diese = regles.debut;
    if (diese < 0) {
        diese = reponse.indexOf('#');
        if (diese < 0)
            throw Erreur(Ondaxis::tr("Bloc binaire absent : aucun « # » dans la réponse de %1.")
                             .arg(Ondaxis::Compte(taille, Ondaxis::Octets)));
    } else if (diese >= taille || reponse.at(diese) != '#') {
        throw Erreur(Ondaxis::tr("Bloc binaire absent : pas de « # » à la position %1 de la "
                                 "réponse de %2.")
                         .arg(diese)
                         .arg(Ondaxis::Compte(taille, Ondaxis::Octets)));
    }

    // IEEE 488.2, 8.7.9: one non-zero digit n, then n digits of length.
    if (diese + 1 >= taille)
        throw Erreur(Ondaxis::tr("Bloc binaire coupé après « # » : le nombre de chiffres de la "
                                 "longueur manque."));
    const char n = reponse.at(diese + 1);
    if (n == '0') {
        if (!regles.indefiniAdmis)
            throw Erreur(
                Ondaxis::tr("Bloc binaire de longueur indéfinie (« #0 ») : cet appareil "
                            "doit annoncer sa longueur (#1 à #9)."));
        return LitIndefini(reponse, diese + 2, regles.maxi);
    }
    if (!Chiffre(n))
        throw Erreur(Ondaxis::tr("Bloc binaire incorrect : « %1 » après « # » au lieu du nombre "
                                 "de chiffres de la longueur (1 à 9).")
                         .arg(MontreOctets(QByteArray(1, n))));
    const int chiffres = n - '0';

    const qsizetype debutLongueur = diese + 2;
    const qsizetype recusLongueur = std::min<qsizetype>(chiffres, taille - debutLongueur);
    const QByteArray texteLongueur = reponse.mid(debutLongueur, recusLongueur);
    for (const char c : texteLongueur)
        if (!Chiffre(c))
            throw Erreur(Ondaxis::tr("Bloc binaire incorrect : longueur « %1 » annoncée sur %2, "
                                     "qui ne sont pas tous des chiffres.")
                             .arg(MontreOctets(texteLongueur))
                             .arg(Ondaxis::Compte(chiffres, Chiffres)));
    if (recusLongueur < chiffres)
        throw Erreur(Ondaxis::tr("Bloc binaire coupé : longueur annoncée sur %1, %2.")
                         .arg(Ondaxis::Compte(chiffres, Chiffres))
                         .arg(Ondaxis::Compte(recusLongueur, Recus)));
    // At most 9 digits: 999 999 999 fits in any qsizetype.
    qsizetype annonces = 0;
    for (const char c : texteLongueur)
        annonces = annonces * 10 + (c - '0');
    if (annonces > regles.maxi)
        throw Erreur(Ondaxis::tr("Bloc binaire trop long : %1, au plus %2 admis.")
                         .arg(Ondaxis::Compte(annonces, OctetsAnnonces))
                         .arg(regles.maxi));

    const qsizetype debutDonnees = debutLongueur + chiffres;
    const qsizetype recus = taille - debutDonnees;
    if (recus < annonces)
        throw Erreur(Ondaxis::tr("Bloc binaire coupé : %1, %2.")
                         .arg(Ondaxis::Compte(annonces, OctetsAnnonces))
                         .arg(Ondaxis::Compte(recus, Recus)));

    // What follows the data: nothing, LF, or CR LF (a line end some
    // transports write as CR LF); anything else is an error.
    QByteArray suite = reponse.mid(debutDonnees + annonces);
    if (regles.octetDeBourrage && ((suite.size() == 2 && suite.startsWith('\n')) ||
                                   (suite.size() == 3 && suite.startsWith("\r\n"))))
        suite.chop(1);
    if (suite.isEmpty()) {
        if (regles.finLigneExigee)
            throw Erreur(Ondaxis::tr("Bloc binaire sans fin de ligne : la réponse s'arrête "
                                     "après %1 de données, sans « \\n ».")
                             .arg(Ondaxis::Compte(annonces, Ondaxis::Octets)));
    } else if (suite != "\n" && suite != "\r\n") {
        throw Erreur(Ondaxis::tr("Bloc binaire suivi d'octets en trop : %1, puis %2 "
                                 "(« %3 ») au lieu de la seule fin de ligne.")
                         .arg(Ondaxis::Compte(annonces, OctetsAnnonces))
                         .arg(Ondaxis::Compte(suite.size(), Ondaxis::Octets))
                         .arg(MontreOctets(suite.left(16)) +
                              (suite.size() > 16 ? QStringLiteral("…") : QString())));
    }
    return reponse.mid(debutDonnees, annonces);
}

int TailleEchantillon(TCodageEchantillons codage) {
    switch (codage) {
    case TCodageEchantillons::NonSigne8:
    case TCodageEchantillons::Signe8:
        return 1;
    case TCodageEchantillons::NonSigne16MSB:
    case TCodageEchantillons::NonSigne16LSB:
    case TCodageEchantillons::Signe16MSB:
    case TCodageEchantillons::Signe16LSB:
        break;
    }
    return 2;
}

namespace {

// The count of samples of `donnees`, or an error when a sample is cut.
qsizetype NombreEchantillons(const QByteArray& donnees, TCodageEchantillons codage) {
    const int largeur = TailleEchantillon(codage);
    if (donnees.size() % largeur != 0)
        throw Erreur(Ondaxis::tr("Bloc binaire de mots de 16 bits avec un nombre impair "
                                 "d'octets : %1.")
                         .arg(donnees.size()));
    return donnees.size() / largeur;
}

// Sample i of `donnees`, which holds whole samples.
int Echantillon(const QByteArray& donnees, qsizetype i, TCodageEchantillons codage) {
    const auto octet = [&](qsizetype k) { return static_cast<unsigned char>(donnees[k]); };
    switch (codage) {
    case TCodageEchantillons::NonSigne8:
        return octet(i);
    case TCodageEchantillons::Signe8:
        return static_cast<signed char>(octet(i));
    case TCodageEchantillons::NonSigne16MSB:
        return (octet(2 * i) << 8) | octet(2 * i + 1);
    case TCodageEchantillons::NonSigne16LSB:
        return octet(2 * i) | (octet(2 * i + 1) << 8);
    case TCodageEchantillons::Signe16MSB:
        return static_cast<qint16>(static_cast<quint16>((octet(2 * i) << 8) | octet(2 * i + 1)));
    case TCodageEchantillons::Signe16LSB:
        return static_cast<qint16>(static_cast<quint16>(octet(2 * i) | (octet(2 * i + 1) << 8)));
    }
    return 0;
}

} // namespace

std::vector<int> Echantillons(const QByteArray& donnees, TCodageEchantillons codage) {
    const qsizetype n = NombreEchantillons(donnees, codage);
    std::vector<int> valeurs;
    valeurs.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        valeurs.push_back(Echantillon(donnees, i, codage));
    return valeurs;
}

int EchantillonsDansVecteur(const QByteArray& donnees, TCodageEchantillons codage,
                            VecteurOsc& vecteur) {
    const qsizetype n = NombreEchantillons(donnees, codage);
    if (n > TailleVecteur)
        throw Erreur(Ondaxis::tr("Bloc binaire trop long pour une courbe : %1 points, au plus "
                                 "%2.")
                         .arg(n)
                         .arg(TailleVecteur));
    for (qsizetype i = 0; i < n; ++i)
        vecteur[static_cast<int>(i)] = Echantillon(donnees, i, codage);
    return static_cast<int>(n);
}

QString MontreOctets(const QByteArray& octets) {
    QString s;
    for (const char c : octets) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            s += QChar(u);
        else
            s += QStringLiteral("\\x") +
                 QString::number(u, 16).rightJustified(2, QChar('0')).toUpper();
    }
    return s;
}
