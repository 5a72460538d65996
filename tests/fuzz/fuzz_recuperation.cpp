// The recovery file of a series window, as a crash, a kill or a full disk
// may leave it: the input is the whole file, read from disk as the window
// reads it at its next entry.
//
// Rules checked besides crashes and undefined behaviour:
// - the question's glance and the full read agree: both refuse the file
//   with the same reason, or both give the same date and count;
// - a refused file leaves the series and its channels as they were;
// - a series taken back and written again reads back the same: the same
//   channels, points and uncertainties (bit for bit, NaN included), and the
//   same settings of the mode; written a second time, the same bytes but
//   for the date.

#include "commun.h"

#include "data/emplacement.h"
#include "data/erreurs.h"
#include "display/graphe.h"
#include "modes/recuperation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

namespace {

bool memesBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a series holds, to compare two of them.
QStringList Description(const Tgraphe& g) {
    QStringList r{QString::number(g.NbrePoints), QString::number(g.DerniereVoie)};
    for (const auto& v : g.voie)
        r << v->Nom << v->Unite << v->Signif << v->Commentaire << v->Command
          << QString::number(v->Active) << QString::number(v->Positive)
          << QString::number(v->AxeLog) << QString::number(v->AxedB)
          << QString::number(int(v->CalculIncertitude)) << QString::number(v->NumVoie)
          << QString::number(v->mini, 'g', 17) << QString::number(v->maxi, 'g', 17)
          << QString::number(v->couleur);
    return r;
}

bool memesPoints(const Tgraphe& a, const Tgraphe& b) {
    if (a.NbrePoints != b.NbrePoints || a.DerniereVoie != b.DerniereVoie) return false;
    for (int k = 0; k <= a.DerniereVoie; ++k)
        for (int i = 0; i < a.NbrePoints; ++i)
            if (!memesBits(a.voie[size_t(k)]->valeur[i], b.voie[size_t(k)]->valeur[i]) ||
                !memesBits(a.voie[size_t(k)]->incertitude[i], b.voie[size_t(k)]->incertitude[i]))
                return false;
    return true;
}

QByteArray sansDate(const QByteArray& octets) {
    QList<QByteArray> lignes = octets.split('\n');
    lignes.removeIf([](const QByteArray& l) { return l.startsWith("date "); });
    return lignes.join('\n');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    static QTemporaryDir dossier(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm/ondaxis-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/ondaxis-fuzz-XXXXXX"));
    FUZZ_VERIFIE(dossier.isValid());
    const QString mode = QStringLiteral("multimetre");
    const QString chemin = dossier.filePath(QStringLiteral("Ondaxis-multimetre.recup"));
    EcritFichierFuzz(chemin, Octets(data, taille));
    const TFichierRecuperation fichier(mode, chemin);

    QString refusApercu;
    TSerieRetrouvee apercu;
    try {
        apercu = fichier.Apercu();
    } catch (const Erreur& e) {
        refusApercu = e.texte();
        FUZZ_VERIFIE(!refusApercu.isEmpty());
    }
    Tgraphe g;
    const QStringList avant = Description(g);
    TReglagesRecuperation reglages;
    TSerieRetrouvee lu;
    try {
        lu = fichier.Lit(g, reglages);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(e.texte() == refusApercu);
        FUZZ_VERIFIE(Description(g) == avant);
        return 0;
    }
    FUZZ_VERIFIE(refusApercu.isEmpty());
    FUZZ_VERIFIE(lu.points == apercu.points && lu.date == apercu.date);
    FUZZ_VERIFIE(g.NbrePoints == lu.points);
    FUZZ_VERIFIE(g.DerniereVoie >= 0 && g.DerniereVoie < NbreVoies);
    if (g.NbrePoints == 0) return 0; // an empty series is not written

    // Written again by this run, read back into a fresh series.
    RepertoireDonnees = dossier.path() + QChar('/');
    {
        TRecuperation ecriture(mode);
        ecriture.Ecrit(g, reglages);
        const QByteArray premier = LitFichierFuzz(ecriture.Chemin());
        Tgraphe relu;
        TReglagesRecuperation reglagesRelus;
        const TFichierRecuperation relecture(mode, ecriture.Chemin());
        FUZZ_VERIFIE(relecture.Lit(relu, reglagesRelus).points == g.NbrePoints);
        FUZZ_VERIFIE(Description(relu) == Description(g));
        FUZZ_VERIFIE(memesPoints(relu, g));
        FUZZ_VERIFIE(reglagesRelus == reglages);
        ecriture.Ecrit(relu, reglagesRelus);
        FUZZ_VERIFIE(sansDate(LitFichierFuzz(ecriture.Chemin())) == sansDate(premier));
        ecriture.Supprime();
    }
    return 0;
}
