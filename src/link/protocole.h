#pragma once
// The link protocol between this program and the analysis program, over
// local sockets (described for other programs in the README).
//
// A service is one listening socket in the user's runtime folder. A client
// opens a conversation on a topic, may ask for an advise link on an item and
// sends execute macros; the server answers each request with an
// acknowledgement. Every message is a frame: one kind byte, the payload
// length on four bytes (big-endian) and the payload.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lien {

// Kind byte of a frame.
enum class TTrame : char {
    Connexion = 'C', // client: open a conversation; payload: the topic
    Avis = 'V',      // client: advise link on an item; payload: the item
    Execution = 'X', // client: execute a macro; payload: Windows-1252 text + NUL
    Accuse = 'A',    // server: request done; empty payload
    Refus = 'N',     // server: request refused; payload: reason (UTF-8), may be empty
    Donnees = 'D',   // server: advise data; payload: item, NUL, data
};

// Size of the header: kind byte and length.
inline constexpr int TailleEntete = 5;
// Longest payload accepted; a longer announced length ends the conversation.
inline constexpr quint32 TailleMaxCharge = 1u << 20;

struct TMessage {
    TTrame type = TTrame::Accuse;
    QByteArray charge;
};

// The bytes of one frame.
QByteArray CodeTrame(TTrame type, const QByteArray& charge = {});

// Gathers the bytes received on a socket and cuts them into frames. A frame
// may arrive in pieces and several frames in one piece.
class TLecteurTrames {
public:
    void Ajoute(const QByteArray& octets);
    // The next complete frame, if any. Once an invalid header was seen
    // (unknown kind, length over the limit), nothing more is given and
    // `Invalide()` is true: the conversation must end.
    std::optional<TMessage> Suivant();
    bool Invalide() const { return invalide_; }
    // Whether a whole frame (or an invalid header) is waiting.
    bool Pret() const;
    // Bytes held: what is received and not yet given as a frame.
    qsizetype Taille() const { return tampon_.size(); }

private:
    QByteArray tampon_;
    bool invalide_ = false;
};

// A macro as it travels: Windows-1252 bytes ended by one NUL.
QByteArray CodeMacro(const QString& macro);
// The text of a received macro: the bytes up to the first NUL (all of them
// when there is none), read as Windows-1252.
QString DecodeMacro(const QByteArray& charge);
// The lines of a macro, cut at CR LF, CR or LF. An empty text has no line;
// a final line break does not start another line.
QStringList LignesMacro(const QString& texte);

// Socket of a service: "<runtime folder>/<service in lower case>.dde".
// Service names are matched without regard to the case of ASCII letters;
// "/" and NUL in a name become "_".
QString CheminService(const QString& service);

// Topic and item names are compared without regard to ASCII case.
bool MemeNom(const QString& a, const QString& b);

} // namespace lien
