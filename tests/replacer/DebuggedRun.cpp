/*
 * Starts a program under the debugger and pumps its debug events, collecting each debug string as
 * one line. Start fills info_, Run loops until the exit event sets ended_, and a line accepted by
 * cutAt leads to Cut while the program is still stopped at that event. Start and Run have to be
 * called from the same thread, because Windows delivers debug events only to the thread that
 * created the process.
 */
#include "DebuggedRun.h"

DebuggedRun::~DebuggedRun()
{
    // Only the exit event sets ended_, so a program whose events were not taken to the end is
    // terminated here before its handles are closed.
    if (info_.hProcess != nullptr && !ended_) {
        // The debugger's end takes the program with it; say so explicitly.
        TerminateProcess(info_.hProcess, 1);
        DebugActiveProcessStop(info_.dwProcessId);
    }
    if (info_.hProcess != nullptr)
        CloseHandle(info_.hProcess);
    if (info_.hThread != nullptr)
        CloseHandle(info_.hThread);
}

bool DebuggedRun::Start(const std::string& program, const std::string& arguments, const std::string& outputFile)
{
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // The handle has to be inheritable, and CreateProcessA is told to inherit handles, or the
    // program could not write to the file.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE output = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return false;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                        DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &startup, &info_);
    // The program holds its own inherited copy, so closing this one does not end its output.
    CloseHandle(output);
    return started != FALSE;
}

std::string DebuggedRun::ReadDebugString(const OUTPUT_DEBUG_STRING_INFO& info) const
{
    const size_t unit = info.fUnicode ? sizeof(WCHAR) : 1;
    // The length counts characters with the terminator: "ab" and a line feed give 4, so 4 bytes in
    // ANSI and 8 in Unicode.
    std::string bytes(static_cast<size_t>(info.nDebugStringLength) * unit, '\0');
    SIZE_T read = 0;
    if (bytes.empty() ||
        !ReadProcessMemory(info_.hProcess, info.lpDebugStringData, &bytes[0], bytes.size(), &read))
        return std::string();
    bytes.resize(read);
    std::string line;
    if (info.fUnicode) {
        // Keeps the low byte of each two-byte character, so 41 00 42 00 becomes AB.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            line.push_back(bytes[i]);  // the programs trace ANSI text
    } else {
        line = bytes;
    }
    const size_t end = line.find('\0');
    if (end != std::string::npos)
        line.resize(end);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

void DebuggedRun::Cut()
{
    // The program waits inside its trace call until this thread answers; it
    // ends there, with nothing after that line done.
    TerminateProcess(info_.hProcess, 1);
    cut_ = true;
}

bool DebuggedRun::Run(const std::function<bool(const std::string& line)>& cutAt, DWORD timeout)
{
    const DWORD start = GetTickCount();
    bool timedOut = false;
    while (!ended_) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, 100)) {
            // Unsigned subtraction stays right when the tick count wraps. The deadline is looked
            // at only after 100 ms without an event; the loop then goes on for up to 10 seconds
            // more so that the exit event can still be taken.
            if (!timedOut && GetTickCount() - start > timeout) {
                timedOut = true;
                TerminateProcess(info_.hProcess, 1);
            } else if (timedOut && GetTickCount() - start > timeout + 10000) {
                return false;
            }
            continue;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile != nullptr)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile != nullptr)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The loader's breakpoint is the debugger's; every other exception is the program's.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case OUTPUT_DEBUG_STRING_EVENT: {
            lines_.push_back(ReadDebugString(event.u.DebugString));
            if (!cut_ && cutAt && cutAt(lines_.back()))
                Cut();
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            ended_ = true;
            break;
        default:
            break;
        }
        // Even after Cut the event has to be continued, since the exit event that ends the loop
        // comes only then.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    return !timedOut;
}

std::string DebuggedRun::Text() const
{
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}
