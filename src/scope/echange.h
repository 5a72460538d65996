#pragma once
// What a scope family needs of the link to its scope: settings sent,
// queries asked, a binary reply taken as bytes, and the debug log. The
// family never sees who holds the link.

#include <QByteArray>
#include <QString>

class TJournal;

class TEchangeScope {
public:
    virtual ~TEchangeScope() = default;

    // A setting, written to the log first; a failure of the control is
    // passed on.
    virtual void Envoie(const QString& commande) = 0;
    // A setting that the caller logs itself (or not at all); a failure of
    // the control is passed on.
    virtual void EnvoieSansJournal(const QString& commande) = 0;
    // The reply to `commande`; empty when the query failed. Only a failed
    // log write (EFileError) is passed on.
    virtual QString GetString(const QString& commande) = 0;
    // Why the last query got no reply (the control's message); empty when
    // it got one.
    virtual const QString& DerniereErreur() const = 0;
    // The reply as a number; NaN when it is empty, does not convert or is
    // larger than 1e37 in magnitude (9.9E37 is the instrument's "no value").
    virtual double GetFloat(const QString& commande) = 0;
    // The reply as the bytes that came, for a binary block: never decoded
    // as text. A failure is thrown as Erreur.
    virtual QByteArray GetOctets(const QString& commande) = 0;
    // The identity of the scope (its reply to *IDN?); empty when unknown.
    virtual const QString& Identite() const = 0;
    virtual TJournal& journal() = 0;
};
