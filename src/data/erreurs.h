#pragma once
// Error types that travel as exceptions between the layers. Each carries a
// French text that the general error handler shows as it stands.

#include <QString>
#include <stdexcept>

class Erreur : public std::runtime_error {
public:
    explicit Erreur(const QString& texte)
        : std::runtime_error(texte.toStdString()), texte_(texte) {}
    const QString& texte() const noexcept { return texte_; }

private:
    QString texte_;
};

// A text that is not a number.
class EConvertError : public Erreur {
public:
    using Erreur::Erreur;
};

// An arithmetic failure (logarithm of zero or of a negative value...).
class EMathError : public Erreur {
public:
    using Erreur::Erreur;
};

// An operation without a defined result, such as the angle of the origin.
class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};

// A file that cannot be read or written.
class EFileError : public Erreur {
public:
    using Erreur::Erreur;
};
