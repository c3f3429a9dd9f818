#pragma once
// The DNS A query of the host look-up and the reading of its answer, as bytes. The answer comes
// from the network: every length and pointer in it is checked before it is followed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A recursive query for the A record of name, with the given id; empty when name is no valid name.
std::vector<uint8_t> BuildDnsQuery(uint16_t id, const std::string& name);

enum class TDnsAnswer { Address, NoAddress, Malformed };

// Reads a response to the query of id: the first A record's address in dotted form, skipping
// records of other types (a CNAME before it).
TDnsAnswer ParseDnsAnswer(std::span<const uint8_t> message, uint16_t id, std::string* address);
