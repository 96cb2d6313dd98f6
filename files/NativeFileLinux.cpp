// What only Linux has of the calls in UnixCalls.h: extended attributes
// (access control lists among them) and fallocate, which sets room aside
// on the disk.
#include <fcntl.h>
#include <sys/xattr.h>

#include "files/UnixCalls.h"

namespace zirvelon {

void AddSystemsOwnCalls(UnixCalls& calls) {
  calls.fallocate = ::fallocate;
  calls.listxattr = ::listxattr;
  calls.getxattr = ::getxattr;
  calls.fsetxattr = ::fsetxattr;
}

}  // namespace zirvelon
