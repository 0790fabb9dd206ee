#pragma once
// The error family of the whole program: every error is an Exception carrying
// a message a user can read. Core code throws them; the window layer shows them.

#include <exception>
#include <string>

namespace kova {

class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char *what() const noexcept override { return m_message.c_str(); }
    const std::string &message() const noexcept { return m_message; }

private:
    std::string m_message;
};

// An index or a value outside its declared range.
class ERangeError : public Exception
{
public:
    ERangeError() : Exception("Range check error") {}
};

class EConvertError : public Exception
{
    using Exception::Exception;
};

class EStringListError : public Exception
{
    using Exception::Exception;
};

// Errors about files: the message names the full path and the system's reason.
class EStreamError : public Exception
{
    using Exception::Exception;
};

class EFilerError : public EStreamError
{
    using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError
{
public:
    EFOpenError(const std::string &path, const std::string &reason);
};

class EFCreateError : public EStreamError
{
public:
    EFCreateError(const std::string &path, const std::string &reason);
};

class EReadError : public EStreamError
{
public:
    EReadError(const std::string &path, const std::string &reason);
};

class EWriteError : public EStreamError
{
public:
    EWriteError(const std::string &path, const std::string &reason);
};

// The system's reason for the error number, as the C library words it.
std::string systemReason(int errorNumber);

} // namespace kova
