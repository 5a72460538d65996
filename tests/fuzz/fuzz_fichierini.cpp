// The settings file (TFichierIni): the input is the whole file, read from
// disk, every value read in every type, written back, read again, then
// changed by the program's own writes and read again.
//
// Rules checked besides crashes and undefined behaviour:
// - a file written back without a change keeps its bytes, line ends
//   becoming CR LF (what is not understood is written back as it was read);
// - it reads back with the same sections, keys and values, and writing it
//   again gives the same bytes;
// - a value written by the program reads back as written (line breaks
//   becoming blanks, blanks around it dropped), and so do an integer, a
//   boolean and a real.

#include "commun.h"

#include "data/fichierini.h"
#include "data/nombres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Every section, key and value, each value also read in the other types.
QStringList litTout(const TFichierIni& ini) {
    QStringList r;
    for (const QString& section : ini.ReadSections()) {
        FUZZ_VERIFIE(ini.SectionExists(section));
        for (const QString& cle : ini.ReadSection(section)) {
            FUZZ_VERIFIE(ini.ValueExists(section, cle));
            r << section << cle << ini.ReadString(section, cle, QString());
            ini.ReadInteger(section, cle, 0);
            ini.ReadBool(section, cle, false);
            ini.ReadFloat(section, cle, 0.0);
        }
    }
    return r;
}

// The bytes of a file written back unchanged: the byte order marks in
// front as they were, then each line ended by CR LF.
QByteArray reecrit(QByteArray octets) {
    const QByteArray marque("\xEF\xBB\xBF");
    QByteArray r;
    while (octets.startsWith(marque)) {
        r += marque;
        octets.remove(0, marque.size());
    }
    QList<QByteArray> lignes = octets.split('\n');
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    for (QByteArray& l : lignes) {
        if (l.endsWith('\r')) l.chop(1);
        r += l + "\r\n";
    }
    return r;
}

QString surUneLigne(QString s) {
    s.replace(QChar('\r'), QChar(' '));
    s.replace(QChar('\n'), QChar(' '));
    return s.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    // In memory where the system offers it: each run replaces the file three
    // times, and a disk would sync each one.
    static QTemporaryDir dossier(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm/ondaxis-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/ondaxis-fuzz-XXXXXX"));
    FUZZ_VERIFIE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Ondaxis.ini"));
    const QByteArray octets = Octets(data, taille);
    EcritFichierFuzz(chemin, octets);

    TFichierIni ini(chemin);
    const QStringList lu = litTout(ini);
    FUZZ_VERIFIE(ini.UpdateFile());
    const QByteArray premier = LitFichierFuzz(chemin);
    FUZZ_VERIFIE(premier == reecrit(octets));

    TFichierIni relu(chemin);
    FUZZ_VERIFIE(litTout(relu) == lu);
    FUZZ_VERIFIE(relu.UpdateFile());
    FUZZ_VERIFIE(LitFichierFuzz(chemin) == premier);

    // The program's own writes, the value being the input as text.
    const QString valeur = QString::fromUtf8(octets);
    const int entier = static_cast<int>(taille) - 100;
    relu.WriteString(QStringLiteral("General"), QStringLiteral("NomVisa"), valeur);
    relu.WriteInteger(QStringLiteral("General"), QStringLiteral("DelaiReponse"), entier);
    relu.WriteBool(QStringLiteral("General"), QStringLiteral("Simulateur"), taille % 2 != 0);
    relu.WriteFloat(QStringLiteral("Essai"), QStringLiteral("Reel"), entier / 8.0);
    FUZZ_VERIFIE(relu.UpdateFile());
    const TFichierIni change(chemin);
    FUZZ_VERIFIE(change.ReadString(QStringLiteral("general"), QStringLiteral("nomvisa"),
                                   QStringLiteral("absent")) == surUneLigne(valeur));
    FUZZ_VERIFIE(change.ReadInteger(QStringLiteral("General"), QStringLiteral("DelaiReponse"),
                                    entier + 1) == entier);
    FUZZ_VERIFIE(change.ReadBool(QStringLiteral("General"), QStringLiteral("Simulateur"),
                                 taille % 2 == 0) == (taille % 2 != 0));
    FUZZ_VERIFIE(change.ReadFloat(QStringLiteral("Essai"), QStringLiteral("Reel"), 0.5) ==
                 entier / 8.0);
    return 0;
}
