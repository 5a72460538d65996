// The waveform transfer of one channel (TSessionInstrument::LitVoie) with a
// scripted control that answers the input: its first line is the reply to
// the scale query "CH1:SCA?", its second the preamble "WFMPre:CH1?", the
// rest the curve "CURVe?", all read as single bytes. The read runs with a
// point and with a comma as the user's separator.
//
// The same preamble and the rest as the bytes of the binary curve go to
// the sweep's read (TSessionInstrument::LitVoieBalayage).
//
// Rules checked besides crashes and undefined behaviour: a read either
// fails with a French reason naming the channel, or stores 0 to 5001 points
// with the screen limits symmetric (for the sweep's read, as many points
// as its preamble announces, on a screen of some height).

#include "commun.h"

#include "data/nombres.h"
#include "scope/session.h"
#include "support/tvcscript.h"

namespace {

struct Lecture {
    VecteurOsc valeur, valeurT;
    double mini = 0, maxi = 0, xInc = 0;
    int nbrePoints = -1;
};

void lit(TTvcScript& tvc, TJournal& journal, Lecture& l) {
    TSessionInstrument session(tvc, journal);
    l.nbrePoints = 0; // left as it is when the count is not read
    try {
        session.LitVoie(1, l.valeur, l.valeurT, l.mini, l.maxi, l.nbrePoints, l.xInc);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(e.texte().startsWith(QStringLiteral("Lecture de CH1 impossible : ")));
        return;
    }
    FUZZ_VERIFIE(l.nbrePoints >= 0 && l.nbrePoints <= TailleVecteur);
    FUZZ_VERIFIE(std::isnan(l.maxi) ? std::isnan(l.mini) : l.mini == -l.maxi);
}

void litBalayage(TTvcScript& tvc, TJournal& journal) {
    TSessionInstrument session(tvc, journal);
    static VecteurOsc valeur, valeurT;
    TCourbeLue c;
    TPreambuleBalayage p;
    try {
        session.LitVoieBalayage(1, valeur, valeurT, c, p);
    } catch (const Erreur& e) {
        FUZZ_VERIFIE(e.texte().startsWith(QStringLiteral("Lecture de CH1 impossible : ")));
        return;
    }
    FUZZ_VERIFIE(c.nbrePoints >= 0 && c.nbrePoints <= TailleVecteur && c.nbrePoints == p.points);
    FUZZ_VERIFIE(c.maxi > 0 && c.mini == -c.maxi);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    const QString texte = TexteLatin1(data, taille);
    const qsizetype fin1 = texte.indexOf(QChar('\n'));
    const qsizetype fin2 = fin1 < 0 ? -1 : texte.indexOf(QChar('\n'), fin1 + 1);

    static TTvcScript tvc; // no search, no session: only the script
    tvc.reponses.clear();
    tvc.ecrits.clear();
    tvc.reponses[QStringLiteral("CH1:SCA?")] = texte.left(fin1 < 0 ? texte.size() : fin1);
    if (fin1 >= 0)
        tvc.reponses[QStringLiteral("WFMPre:CH1?")] =
            texte.mid(fin1 + 1, fin2 < 0 ? -1 : fin2 - fin1 - 1);
    if (fin2 >= 0) tvc.reponses[QStringLiteral("CURVe?")] = texte.mid(fin2 + 1);
    tvc.octets.clear();
    if (fin2 >= 0)
        tvc.octets[QStringLiteral("CURVe?")] =
            QByteArray(reinterpret_cast<const char*>(data) + fin2 + 1,
                       static_cast<qsizetype>(taille) - fin2 - 1);

    static TJournal journal; // without a path: nothing is written
    static Lecture l;
    for (const QChar sep : {QChar('.'), QChar(',')}) {
        FixeSeparateurDecimal(sep);
        lit(tvc, journal, l);
        litBalayage(tvc, journal);
    }
    FixeSeparateurDecimal(QChar('.'));
    return 0;
}
