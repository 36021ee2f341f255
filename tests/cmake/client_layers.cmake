# The rule of the client's library layers (cmake/XhLayers.cmake) over graphs of its own: each
# broken graph must be refused with the link that breaks it, the sound one must pass. Run as
# `cmake -P`, registered as the test cmake_client_layers.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/XhLayers.cmake)

function(expect_refused what expected)
  xh_client_layer_violations(_bad ${ARGN})
  if(NOT _bad)
    message(FATAL_ERROR "${what}: the rule let it pass")
  endif()
  string(FIND "${_bad}" "${expected}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "${what}: refused, but not for \"${expected}\": ${_bad}")
  endif()
  message(STATUS "refused as it should be: ${what}")
endfunction()

# The graph as built: nothing links upwards or sideways.
xh_client_layer_violations(_bad
  "xh_client_frames:xh_client_foundation,Qt6::Widgets"
  "xh_client_pickers:xh_client_frames,xh_client_dictionaries,xh_client_pictures"
  "xh_client_products:xh_client_pickers,xh_client_frames"
  "xh_client_stock:xh_client_pickers"
  "xh_client_orders_entry:xh_client_pickers,xh_client_orders_docs"
  "xh_client_shell:xh_client_frames,xh_platform_web")
if(_bad)
  message(FATAL_ERROR "a sound graph was refused: ${_bad}")
endif()

# Products opening the stock conditions by a link would close a cycle once stock bills use the
# product pickers.
expect_refused("a master-data library linking a bill family"
  "xh_client_products (layer 4) links xh_client_stock (layer 6)"
  "xh_client_products:xh_client_pickers,xh_client_stock")
expect_refused("a library linking a neighbour of its own layer"
  "xh_client_products (layer 4) links xh_client_customers (layer 4)"
  "xh_client_products:xh_client_customers")
expect_refused("a library linking the main window"
  "xh_client_customers (layer 4) links xh_client_shell (layer 7)"
  "xh_client_customers:xh_client_frames,xh_client_shell")
expect_refused("the frames linking the pickers"
  "xh_client_frames (layer 1) links xh_client_pickers (layer 3)"
  "xh_client_frames:xh_client_foundation,xh_client_pickers")
expect_refused("a library without a layer"
  "xh_client_money has no layer"
  "xh_client_money:xh_client_frames")
expect_refused("a link to a library without a layer"
  "links xh_client_money, which has no layer"
  "xh_client_stock:xh_client_money")
