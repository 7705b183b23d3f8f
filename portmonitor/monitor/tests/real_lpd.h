#pragma once
// LPRng's lpd, started by a test on 127.0.0.1 with one held queue in a temporary folder, so that
// the jobs it receives stay in the queue's spool folder to be compared.
//
// LPRng reads its configuration only from /etc/lprng/lpd.conf (its LPD_CONF override is compiled
// off) and, when it starts as root, changes groups with initgroups. So the daemon runs in a mount
// namespace of its own where a temporary lpd.conf is bound over that file; that takes real root,
// since in a user namespace initgroups is refused. Without root or without lpd the daemon is not
// available and `reason` says why.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace qlport::testing {

class RealLpd {
 public:
  static constexpr char kQueue[] = "tavik";

  RealLpd();
  ~RealLpd();
  RealLpd(const RealLpd&) = delete;
  RealLpd& operator=(const RealLpd&) = delete;

  bool available() const { return pid_ > 0; }
  const std::string& reason() const { return reason_; }
  std::uint16_t port() const { return port_; }
  // The queue's spool folder: data files arrive as dfA<job><host>.
  const std::filesystem::path& queueFolder() const { return queue_; }
  // What the daemon wrote to its log so far (for failure messages).
  std::string log() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path queue_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
  std::string reason_;
};

}  // namespace qlport::testing
