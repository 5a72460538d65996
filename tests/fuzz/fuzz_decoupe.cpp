// Instrument replies cut into items: DecoupeReponse at ',' (a curve) and at
// ';' (a preamble), and the model name of an identity reply
// (ExtraitNomScope). The input is one reply, read as single bytes.
//
// Rules checked besides crashes and undefined behaviour:
// - without quotes, no item holds a blank, a control character or the
//   delimiter, and the items are the reply's words in order;
// - the model name is a piece of the reply.

#include "commun.h"

#include "scope/session.h"

namespace {

bool blanc(QChar c) {
    return c.unicode() <= 0x20;
}

void verifie(const QString& texte, QChar delimiteur) {
    const QStringList items = DecoupeReponse(texte, delimiteur);
    FUZZ_VERIFIE(items.size() <= texte.size() + 1);
    if (texte.contains(QChar('"'))) return;
    QString mots; // the reply without blanks, delimiters kept
    for (const QChar c : texte)
        if (!blanc(c)) mots += c;
    QString rejoints;
    for (const QString& item : items) {
        FUZZ_VERIFIE(!item.contains(delimiteur));
        for (const QChar c : item)
            FUZZ_VERIFIE(!blanc(c));
        rejoints += item;
    }
    QString sansDelimiteur = mots;
    sansDelimiteur.remove(delimiteur);
    FUZZ_VERIFIE(rejoints == sansDelimiteur);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    const QString texte = TexteLatin1(data, taille);
    verifie(texte, QChar(','));
    verifie(texte, QChar(';'));
    const QString nom = ExtraitNomScope(texte);
    FUZZ_VERIFIE(nom.isEmpty() || texte.contains(nom));
    return 0;
}
