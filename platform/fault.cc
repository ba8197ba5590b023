/*
 * Translates in two separate steps: a system error into a fault number, and a fault number into
 * its message. ThrowErrno uses only the first, building its text from strerror, while FaultMessage
 * searches a fixed table.
 */
#include "platform/fault.h"

#include <cerrno>
#include <cstring>

namespace lintel {

namespace {

struct FaultText {
  int number;
  const char* message;
};

// The numbers have gaps, such as 8 and 12, so an entry is found by its number and not by its
// position.
constexpr FaultText kFaultTexts[] = {
    {1, "NEXT without FOR"},    {2, "Syntax Error"},           {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},         {5, "Illegal Function Call"},  {6, "Overflow"},
    {7, "Out of Memory"},       {9, "Subscript out of range"}, {10, "Duplicate Definition"},
    {11, "Division by Zero"},   {13, "Type Mismatch"},         {14, "Out of String Space"},
    {24, "Device Timeout"},     {26, "FOR without NEXT"},      {29, "WHILE without WEND"},
    {30, "WEND without WHILE"}, {50, "FIELD overflow"},        {52, "Bad File Number"},
    {53, "File not found"},     {54, "Bad File Mode"},         {55, "File already OPEN"},
    {57, "Device I/O Error"},   {58, "File Already Exists"},   {61, "Disk Full"},
    {62, "Input Past End"},     {63, "Bad record number"},     {64, "Bad file name"},
    {68, "Device unavailable"}, {70, "Permission denied"},     {75, "Path/File access error"},
    {76, "Path not found"},
};

}  // namespace

const char* FaultMessage(int number) {
  for (const FaultText& entry : kFaultTexts) {
    if (entry.number == number) return entry.message;
  }
  // An unlisted number still gets a string, so the result is never null.
  return "Undefined error";
}

int FaultFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFaultFileNotFound;
    case ENOTDIR:
      return kFaultPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kFaultDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    // A record lock held by another process may be refused with EAGAIN or EACCES, so both must
    // give one fault.
    case EAGAIN:
      return kFaultPermissionDenied;
    case EISDIR:
      return kFaultPathFileAccessError;
    case EEXIST:
      return kFaultFileAlreadyExists;
    case EBADF:
      return kFaultBadFileNumber;
    case ENAMETOOLONG:
    case EINVAL:
      return kFaultBadFileName;
    case ENOMEM:
      return kFaultOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kFaultDeviceUnavailable;
    case EMFILE:
    case ENFILE:
      return kFaultFileAlreadyOpen;  // too many files open
    case EIO:
    // Any errno not listed above also becomes fault 57.
    default:
      return kFaultDeviceIoError;
  }
}

void ThrowErrno(int err, const std::string& what) {
  // ENOENT with "open" gives fault 53 and "open: No such file or directory"; the line number is 0.
  throw Fault(FaultFromErrno(err), 0, what + ": " + std::strerror(err));
}

}  // namespace lintel
