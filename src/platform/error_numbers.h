#pragma once
// Every number shown after " Hata No: ", each once and with one meaning. The old
// runtime's own numbers where one fits; failures it had no number for get fixed numbers
// of ours from 1020 on, a range the runtime never used, and a number is never reused.
namespace kuvela::error_no {

// The runtime's numbers.
inline constexpr int InvalidCall = 5;
inline constexpr int OutOfMemory = 7;     // past a size or memory limit
inline constexpr int Subscript = 9;       // no such sheet
inline constexpr int TypeMismatch = 13;   // not a workbook, unreadable content
inline constexpr int FileNotFound = 53;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int AppDefined = 1004;   // application-defined: a bad range or sheet name

// Archives (1020-1029).
inline constexpr int ArchiveDamaged = 1021;      // no ZIP, truncated, or an entry fails its check
inline constexpr int ArchiveUnsafeEntry = 1022;  // an entry would land outside the target folder, or names
                                                 // one place twice (a file twice, a file and a folder)
inline constexpr int ArchiveTooLarge = 1023;     // unpacked, it would pass the archive size limit

// Browser and its driver, outside the WebDriver session itself (1030-1039).
inline constexpr int BrowserNotFound = 1031;     // no installed browser version could be read
inline constexpr int NoDriverForBrowser = 1032;  // the driver table has no build for this browser

// Sites read page by page (1040-1049).
inline constexpr int PageNotTurned = 1041;       // a next-page click left the same rows in view

// Network (1050-1059).
inline constexpr int NetworkUnreachable = 1051;  // name not resolved, connection refused or lost
inline constexpr int NetworkTimeout = 1052;      // connect or total time limit passed
inline constexpr int HttpStatus = 1053;          // the server answered, but not with 200
inline constexpr int NetworkSecurity = 1054;     // TLS handshake or certificate refused
inline constexpr int NetworkOther = 1055;        // any other transfer failure
inline constexpr int BadAddress = 1056;          // empty or malformed address

// The browser driver and its session (1100-1119).
inline constexpr int DriverMissing = 1101;     // the driver program is not there
inline constexpr int DriverStart = 1102;       // the driver did not come up
inline constexpr int DriverConnection = 1103;  // no answer on the driver's port
inline constexpr int DriverTimeout = 1104;     // the driver or the page took too long
inline constexpr int BrowserStart = 1105;      // the browser could not be started
inline constexpr int SessionClosed = 1106;     // no session, or the browser is gone
inline constexpr int ElementNotFound = 1111;
inline constexpr int ElementNotUsable = 1112;  // hidden, disabled, covered or stale
inline constexpr int OptionNotFound = 1113;    // a select without the wanted entry
inline constexpr int AlertOpen = 1114;
inline constexpr int NoAlert = 1115;
inline constexpr int ScriptFailed = 1116;
inline constexpr int CommandFailed = 1119;     // any other refusal of the driver

} // namespace kuvela::error_no
