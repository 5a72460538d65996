#pragma once
// One way of talking to an instrument: the control (TTvc) picks one by the
// descriptor. Every operation throws Erreur with a French text on failure;
// a read that gets no complete reply within the time-out throws too.

#include <QByteArray>
#include <QString>
#include <QVariant>

class TTransport {
public:
    virtual ~TTransport() = default;
    TTransport() = default;
    TTransport(const TTransport&) = delete;
    TTransport& operator=(const TTransport&) = delete;

    // Sends one message (one or several commands joined by ";").
    virtual void Ecrit(const QString& message) = 0;
    // The next reply, without its line terminator.
    virtual QString Lit() = 0;
    // The next reply as the bytes that came, its line end included, for a
    // reply that holds an IEEE 488.2 binary block (whose data may hold any
    // byte, line ends too): it ends after the block and the line end that
    // follows it (FinReponseBloc). Links that carry no scope refuse it.
    virtual QByteArray LitOctets();
    // Forgets whatever part of an earlier reply may still come.
    virtual void Efface() = 0;
    // Manufacturer, VISA norm version and implementation version of
    // this transport (VISA attribute ids); invalid for any other id.
    virtual QVariant Attribut(quint32 id) const = 0;
    // Changes a setting of the link (VISA attribute id), such as the baud
    // rate of a serial line; false when this transport has no such setting.
    virtual bool FixeAttribut(quint32 id, const QVariant& valeur) {
        (void)id;
        (void)valeur;
        return false;
    }
};

// Where a reply that may hold a binary block ends in the bytes received so
// far: the count of its bytes, line end included; -1 while it is not
// complete. Before a '#', a line end ends the reply; "#<n><length>" ends it
// at the first line end after its data; "#0", or a length that is not
// digits, at the first line end after the '#'.
qsizetype FinReponseBloc(const QByteArray& recu);

// The VISA attribute ids that the About box reads.
inline constexpr quint32 VI_ATTR_RSRC_MANF_NAME = 0xBFFF0174u;
inline constexpr quint32 VI_ATTR_RSRC_SPEC_VERSION = 0x3FFF0170u;
inline constexpr quint32 VI_ATTR_RSRC_IMPL_VERSION = 0x3FFF0003u;
// The baud rate of a serial resource (ASRL), an integer.
inline constexpr quint32 VI_ATTR_ASRL_BAUD = 0x3FFF0021u;
// The stop bits of a serial resource, as VISA counts them: 10 for one, 20
// for two.
inline constexpr quint32 VI_ATTR_ASRL_STOP_BITS = 0x3FFF0024u;
inline constexpr int VI_ASRL_STOP_ONE = 10;
inline constexpr int VI_ASRL_STOP_TWO = 20;

// Answers the three attribute ids with these texts and the program's version.
QVariant AttributCouche(quint32 id, const QString& fabricant, const QString& norme);
