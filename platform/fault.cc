#include "platform/fault.h"

#include <cerrno>
#include <cstring>

namespace lintel {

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
    default:
      return kFaultDeviceIoError;
  }
}

void ThrowErrno(int err, const std::string& what) {
  throw Fault(FaultFromErrno(err), 0, what + ": " + std::strerror(err));
}

}  // namespace lintel
