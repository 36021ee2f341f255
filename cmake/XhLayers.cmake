# The layers of the client's libraries (docs/ARCHITECTURE.md has the graph). A client library
# links only libraries of layers below its own: a subsystem never links a neighbour of its own
# layer, and nothing links upwards. Every xh_client_* library has a layer here, so a new one
# is placed before it builds.
#
# The check runs when the tree is configured (xh_check_client_layers, after every library is
# made) and fails the configuration with the offending link; tests/cmake/client_layers.cmake
# runs the same rule over graphs of its own (a link upwards, a link within a layer, a library
# without a layer) and fails when the rule lets one pass.

set(XH_CLIENT_LAYERS
  # 0: services every window uses (sign-in state, calls, dialogs, printing, start-up forms)
  xh_client_foundation=0
  # 1: the shared window frames: lists, lookups, bill forms, record editors, conditions, trees
  xh_client_frames=1
  # 2: master-data services below the pickers
  xh_client_pictures=2
  xh_client_dictionaries=2
  # 3: the pickers every bill family stands on (partners, products, prices, staff)
  xh_client_pickers=3
  # 4: the master-data windows; what the order windows share below the stage tables (the
  # order list window, the money of sized lines)
  xh_client_customers=4
  xh_client_products=4
  xh_client_staff=4
  xh_client_imports=4
  xh_client_orders_common=4
  xh_client_office_messages=4
  xh_client_office_notes=4
  # 5: services of the bill families (the pictures and documents of orders, the code tables
  # of the order stages)
  xh_client_orders_docs=5
  xh_client_orders_stages=5
  # 6: the bill families: orders, stock, purchasing, outsourcing, money; the order queries
  # and the stage windows
  xh_client_orders_entry=6
  xh_client_orders_queries=6
  xh_client_orders_stagewindows=6
  xh_client_stock=6
  xh_client_purchasing=6
  xh_client_outsourcing=6
  xh_client_accounts_receipts=6
  xh_client_accounts_loans=6
  xh_client_accounts_cash=6
  xh_client_office_sms=6
  # 共享文档 (on the stored-file helpers of the order documents)
  xh_client_office_documents=6
  # the report windows, configurations of the report frame
  xh_client_reports=6
  # 7: the main window and its commands; the money windows standing on the receipts' open-item
  # picker and source router (offsets)
  xh_client_shell=7
  xh_client_accounts_offsets=7
  # 员工提成奖惩 (on the source router of the receipts), with the registration of 共享文档
  xh_client_office_commissions=7
  # 8: the application's joining of every subsystem (RegisterApplicationForms)
  xh_client_app=8)

# The layer of a library in <out>, or "" when it has none.
function(xh_client_layer_of lib out)
  set(_layer "")
  foreach(_e IN LISTS XH_CLIENT_LAYERS)
    string(REPLACE "=" ";" _p "${_e}")
    list(GET _p 0 _n)
    if(_n STREQUAL lib)
      list(GET _p 1 _layer)
    endif()
  endforeach()
  set(${out} "${_layer}" PARENT_SCOPE)
endfunction()

# The rule over a graph given as entries "library:dep1,dep2,..." (only client libraries
# count among the deps); the broken links, one text each, in <out>.
function(xh_client_layer_violations out)
  set(_bad "")
  foreach(_entry IN LISTS ARGN)
    string(FIND "${_entry}" ":" _colon)
    string(SUBSTRING "${_entry}" 0 ${_colon} _lib)
    math(EXPR _rest "${_colon} + 1")
    string(SUBSTRING "${_entry}" ${_rest} -1 _deps)
    string(REPLACE "," ";" _deps "${_deps}")
    xh_client_layer_of(${_lib} _own)
    if(_own STREQUAL "")
      list(APPEND _bad "${_lib} has no layer in XH_CLIENT_LAYERS (cmake/XhLayers.cmake)")
      continue()
    endif()
    foreach(_dep IN LISTS _deps)
      if(NOT _dep MATCHES "^xh_client_")
        continue()
      endif()
      xh_client_layer_of(${_dep} _theirs)
      if(_theirs STREQUAL "")
        list(APPEND _bad "${_lib} links ${_dep}, which has no layer in XH_CLIENT_LAYERS")
      elseif(NOT _theirs LESS _own)
        list(APPEND _bad "${_lib} (layer ${_own}) links ${_dep} (layer ${_theirs}): a client library links only layers below its own")
      endif()
    endforeach()
  endforeach()
  set(${out} "${_bad}" PARENT_SCOPE)
endfunction()

# The xh_client_* libraries made in a folder and the folders below it, in <out>.
function(_xh_client_libraries dir out)
  set(_found "")
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_t MATCHES "^xh_client_" AND _type STREQUAL "STATIC_LIBRARY")
      list(APPEND _found ${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    _xh_client_libraries(${_d} _below)
    list(APPEND _found ${_below})
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

# Checks the real libraries of src/client; call it after every client library is made.
function(xh_check_client_layers)
  _xh_client_libraries(${PROJECT_SOURCE_DIR}/src/client _targets)
  set(_graph "")
  foreach(_t IN LISTS _targets)
    get_target_property(_deps ${_t} LINK_LIBRARIES)
    if(NOT _deps)
      set(_deps "")
    endif()
    string(REPLACE ";" "," _deps "${_deps}")
    list(APPEND _graph "${_t}:${_deps}")
  endforeach()
  xh_client_layer_violations(_bad ${_graph})
  if(_bad)
    string(REPLACE ";" "\n  " _text "${_bad}")
    message(FATAL_ERROR "The client's library layers are broken:\n  ${_text}\nSee docs/ARCHITECTURE.md.")
  endif()
endfunction()
