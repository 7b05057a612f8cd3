// Serving as one node of several that share the rooms through NATS (`--nats URL`,
// docs/deploy.md). Declared here for the program's main; defined by server/cluster/
// (cluster_node.cpp), which is built on this folder and linked into the program.
#pragma once

#include "server/server_options.h"

namespace server {

// Serves until stopped, as Server::run(); returns the exit status. Throws
// cluster::NatsError (a std::runtime_error) when NATS cannot be reached at the start.
int serveOnNats(const ServerOptions& options);

}  // namespace server
