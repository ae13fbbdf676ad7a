#pragma once
// The one base of every exception the model raises. The message is the text
// shown to the user, usually looked up in the text table at the moment of the
// error so that it follows the loaded language.

#include <QString>

#include <exception>
#include <string>

class EZORError : public std::exception {
public:
  explicit EZORError(QString aMessage) : fMessage(std::move(aMessage)), fUtf8(fMessage.toStdString()) {}
  const QString& Message() const noexcept { return fMessage; }
  const char* what() const noexcept override { return fUtf8.c_str(); }

private:
  QString fMessage;
  std::string fUtf8;
};

// A file or stream that cannot be read: truncated, corrupt or of an unknown kind.
class EZORReadError : public EZORError {
public:
  using EZORError::EZORError;
};

// An operation this class does not provide.
class ENotSupportedException : public EZORError {
public:
  using EZORError::EZORError;
};

// An operation that is not valid in the object's current state.
class EInvalidOperation : public EZORError {
public:
  using EZORError::EZORError;
};

// A value outside the range an operation accepts.
class EArgumentOutOfRange : public EZORError {
public:
  using EZORError::EZORError;
};

// A file operation that failed; the message is the system's.
class EInOutError : public EZORError {
public:
  using EZORError::EZORError;
};
