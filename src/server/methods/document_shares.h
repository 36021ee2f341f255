#pragma once

namespace xh::server {
struct Registries;
// Shared documents (AA_Doc and AA_RecFile kind 3): who may download a document, its share list
// by staff id, the size limit, and the uploader's path read by him alone.
void registerSharedDocuments(Registries &r);
} // namespace xh::server
