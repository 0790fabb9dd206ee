#pragma once
// The error family of the whole program: every error is an Exception carrying
// a message a user can read. Core code throws them; the window layer shows them.

#include <exception>
#include <stdexcept>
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

// A fault of the program itself (a null divisor, the shared settings used
// before they are made): no user input leads here, so it is no Exception and
// its text is for developers.
class ProgrammingError : public std::logic_error
{
    using std::logic_error::logic_error;
};

// A value that cannot be what it is taken for: a line index outside its list,
// a text that is no boolean, a digit of no hexadecimal or Base64 alphabet, a
// length over what a stored form holds. The message names the value and,
// where known, the section and key it comes from.
class ValueError : public Exception
{
    using Exception::Exception;
};

// A file could not be opened, created, read, written or processed. The
// message names the operation, the full path and the system's reason.
class FileError : public Exception
{
public:
    enum class Operation { Open, Create, Read, Write, Process };

    FileError(Operation operation, const std::string &path, const std::string &reason);
    // The system's error number, whose reason (see systemReason) the message gives.
    FileError(Operation operation, const std::string &path, int errorNumber);
    Operation operation() const noexcept { return m_operation; }
    const std::string &path() const noexcept { return m_path; }
    const std::string &reason() const noexcept { return m_reason; }
    // 0 when the error came with no error number of the system.
    int errorNumber() const noexcept { return m_errorNumber; }

private:
    Operation m_operation;
    std::string m_path;
    std::string m_reason;
    int m_errorNumber = 0;
};

// The system's reason for the error number, in French whatever the locale
// ("Permission refusée"); an error without French words gives its number.
std::string systemReason(int errorNumber);

// What to tell the user about error: the message of the program's own errors,
// a French reason for the others ("Mémoire insuffisante" for std::bad_alloc).
std::string failureText(const std::exception &error);

// Runs step, working on the file at path. The program's own errors pass
// unchanged; any other standard exception leaves as a FileError (Process)
// naming path, once the stack inside step has unwound.
template <typename Step>
decltype(auto) runOnFile(const std::string &path, Step &&step)
{
    try {
        return step();
    } catch (const Exception &) {
        throw;
    } catch (const std::exception &error) {
        throw FileError(FileError::Operation::Process, path, failureText(error));
    }
}

} // namespace kova
