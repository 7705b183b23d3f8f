#pragma once
// Messages between programs of the same user over Unix domain sockets, in place of window
// messages between programs: a server in the message loop takes one message per connection
// from a peer of the same user and answers it; a client sends one message and reads the answer.
// The server never waits for a peer: each connection is read as its bytes come, and one that
// stays silent is dropped after a second, so that a stuck or flooding peer cannot hold the
// window's loop.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QSocketNotifier;

namespace plat {

class LocalMessageServer {
 public:
  // The message (at most maxMessage + 1 bytes are read, so that a longer one can be told apart)
  // and the answer sent back.
  using Handler = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> message)>;

  LocalMessageServer() = default;
  ~LocalMessageServer();
  LocalMessageServer(const LocalMessageServer&) = delete;
  LocalMessageServer& operator=(const LocalMessageServer&) = delete;

  // Listens at `path` (a socket file left there by an ended program is replaced); connections
  // are served from the message loop. False when the socket cannot be made.
  bool Listen(const std::filesystem::path& path, std::size_t maxMessage, Handler handler);
  // Stops listening and removes the socket file.
  void Close();
  const std::filesystem::path& path() const { return path_; }

  // Connections read at the same time; further peers wait in the listen queue.
  static constexpr std::size_t kMaxPeers = 256;
  // How long a peer may take to send its whole message; a test gives its peers another time
  // (for the peers that connect after the call).
  static constexpr int kPeerTimeoutMs = 1000;
  void SetPeerTimeout(int ms) { peerTimeoutMs_ = ms; }

 private:
  class Peer;
  void AcceptPending();
  void PeerEnded(Peer* peer);

  int fd_ = -1;
  std::filesystem::path path_;
  std::size_t maxMessage_ = 0;
  int peerTimeoutMs_ = kPeerTimeoutMs;
  Handler handler_;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<Peer*> peers_;
};

// Sends one message to the server at `path` and returns its answer; nullopt when no server
// answers within the time.
std::optional<std::vector<std::uint8_t>> SendLocalMessage(const std::filesystem::path& path,
                                                          std::span<const std::uint8_t> message, int timeoutMs = 3000);

}  // namespace plat
