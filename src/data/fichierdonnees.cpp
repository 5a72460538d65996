#include "data/fichierdonnees.h"

#include "data/nombres.h"
#include "data/texte.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

QString& cheminProgrammeFixe() {
    static QString chemin;
    return chemin;
}

const QChar Livre(0x00A3); // "£", byte 0xA3 in Windows-1252

// The row count, kept within the vectors whatever the caller holds.
int LignesValides(int n) {
    return std::clamp(n, 0, TailleVecteur);
}

QString Entete(int n, const char* texte) {
    return Livre + QString::number(n) + QLatin1String(texte);
}

// The rows of the values, each value followed by `apres`, each row by CR LF,
// written straight as bytes: with `local`, in the general format with 7
// digits and the separator byte `separateur`, otherwise with NombreToStrPoint.
void AjouteLignes(QByteArray& r, const QList<TColonneDonnees>& colonnes, int lignes, char apres,
                  bool local, char separateur, int debut = 0) {
    const qsizetype n = colonnes.size();
    r.reserve(r.size() + qsizetype(lignes - debut) * (n * 16 + 2));
    char tampon[FormatGeneralMaxi + 1];
    for (int j = std::max(debut, 0); j < lignes; ++j) {
        for (const auto& c : colonnes) {
            const double v = (*c.valeurs)[j];
            int k = 0;
            // A missing value is an empty cell in a table; the .KV3 file
            // writes it as the general format does ("NAN").
            if (apres != '\t' || !std::isnan(v))
                k = local ? FormatGeneralOctets(tampon, v, 7, separateur)
                          : NombreToStrPointOctets(tampon, v);
            tampon[k++] = apres;
            r.append(tampon, k);
        }
        r.append("\r\n", 2);
    }
}

} // namespace

bool EstFichierKurvanta(const QString& nomFichier) {
    const QString nom = QFileInfo(nomFichier).fileName();
    const qsizetype point = nom.lastIndexOf(QChar('.'));
    if (point < 0) return false;
    return QLocale::system().toUpper(nom.mid(point)) == QLatin1String(".KV3");
}

QString CheminProgramme() {
    const QString& fixe = cheminProgrammeFixe();
    return fixe.isEmpty() ? QCoreApplication::applicationFilePath() : fixe;
}

void FixeCheminProgramme(const QString& chemin) {
    cheminProgrammeFixe() = chemin;
}

QByteArray TexteFichierKurvanta(const QList<TColonneDonnees>& colonnes, int nbreLignes,
                                bool separateurLocal, const QString& commentaire) {
    const int n = static_cast<int>(colonnes.size());
    const int lignes = LignesValides(nbreLignes);
    QStringList entete;
    entete << QStringLiteral("MONDAVEL KURVANTA WINDOWS 1.0");
    entete << Entete(n, " NOM VAR");
    for (const auto& c : colonnes)
        entete << c.nom;
    entete << Entete(n, " UNITE VAR");
    for (const auto& c : colonnes)
        entete << c.unite;
    entete << Entete(n, " SIGNIF VAR");
    for (const auto& c : colonnes)
        entete << c.signif;
    entete << Entete(1, " ACQUISITION");
    entete << CheminProgramme();
    entete << Entete(1, " PAGE COMMENT");
    // One line: a line end would shift the file's sections.
    entete << QString(commentaire).replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
    entete << QChar('&') + QString::number(lignes) + QStringLiteral(" VALEUR VAR");

    QByteArray r = LignesWindows1252(entete);
    // The locale separator as the file holds it.
    const QByteArray sep = VersWindows1252(QString(SeparateurDecimal()));
    AjouteLignes(r, colonnes, lignes, ' ', separateurLocal, sep.at(0));
    return r;
}

QByteArray TexteTableau(const QString& source, const QList<TColonneDonnees>& colonnes,
                        int nbreLignes) {
    const int lignes = LignesValides(nbreLignes);
    QStringList entete;
    entete << source;
    QString noms, unites, signifs;
    for (const auto& c : colonnes) {
        noms += c.nom + QChar('\t');
        unites += c.unite + QChar('\t');
        signifs += c.signif + QChar('\t');
    }
    entete << noms << unites << signifs;

    QByteArray r = LignesWindows1252(entete);
    AjouteLignes(r, colonnes, lignes, '\t', false, '.');
    return r;
}

namespace {

QList<TColonneDonnees> ColonnesPoints(bool kurvanta,
                                      const std::array<const Tvoie*, NbreVoies>& voies,
                                      int derniereVoie) {
    const int derniere = std::clamp(derniereVoie, 0, NbreVoies - 1);
    QList<TColonneDonnees> colonnes;
    for (int k = 0; k <= derniere; ++k) {
        const Tvoie& v = *voies[static_cast<size_t>(k)];
        colonnes.append({v.Nom, v.Unite, kurvanta ? v.Commentaire : v.Signif, &v.valeur});
    }
    return colonnes;
}

} // namespace

QByteArray LignesDonneesPoints(const std::array<const Tvoie*, NbreVoies>& voies, int derniereVoie,
                               int debut, int fin) {
    QByteArray r;
    AjouteLignes(r, ColonnesPoints(false, voies, derniereVoie), LignesValides(fin), '\t', false,
                 '.', debut);
    return r;
}

QByteArray TexteDonneesPoints(bool kurvanta, const std::array<const Tvoie*, NbreVoies>& voies,
                              int derniereVoie, int nbrePoints, const QString& commentaire) {
    const QList<TColonneDonnees> colonnes = ColonnesPoints(kurvanta, voies, derniereVoie);
    return kurvanta ? TexteFichierKurvanta(colonnes, nbrePoints, true, commentaire)
                    : TexteTableau(QStringLiteral("Ondaxi"), colonnes, nbrePoints);
}

void SaveDataPoints(const QString& nomFichier, const std::array<const Tvoie*, NbreVoies>& voies,
                    int derniereVoie, int nbrePoints, const QString& commentaire) {
    EcritFichierAtomique(nomFichier, TexteDonneesPoints(EstFichierKurvanta(nomFichier), voies,
                                                        derniereVoie, nbrePoints, commentaire));
}

QByteArray TexteDonneesOsc(bool kurvanta, const std::array<const TvoieOsc*, NbreVoies>& voies,
                           int nbrePoints, const QString& nomScope) {
    QList<TColonneDonnees> colonnes;
    for (int k = 0; k < NbreVoies; ++k) {
        const TvoieOsc& v = *voies[static_cast<size_t>(k)];
        // The time is always written; a channel only when it was displayed.
        if (k == 0 || v.Active) colonnes.append({v.Nom, v.Unite, v.Signif, &v.valeur});
    }
    return kurvanta ? TexteFichierKurvanta(colonnes, nbrePoints, false)
                    : TexteTableau(nomScope, colonnes, nbrePoints);
}

void SaveDataOsc(const QString& nomFichier, const std::array<const TvoieOsc*, NbreVoies>& voies,
                 int nbrePoints, const QString& nomScope) {
    EcritFichierAtomique(
        nomFichier, TexteDonneesOsc(EstFichierKurvanta(nomFichier), voies, nbrePoints, nomScope));
}
