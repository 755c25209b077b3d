/* The top-level windows of an X display, for the tests of a program that
   shows windows of its own (DISPLAY names the display):

     xwindows list TITLE   the ids of the mapped children of the root window
                           whose _NET_WM_NAME (UTF-8) or WM_NAME is TITLE, one
                           a line ("0x..."); none is no error
     xwindows close ID...  asks each window to close, as a window manager's
                           close box does: a WM_DELETE_WINDOW message of the
                           WM_PROTOCOLS kind

   Without a window manager (a bare Xvfb) a program's top-level windows are
   the root's own children. Exit codes: 0 done, 1 the display or a window
   could not be reached, 2 a bad command line. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, strlen(name), name), NULL);
  xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return atom;
}

/* Whether the window's property `name` (of any type) holds exactly `title`. */
static int Named(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, const char* title) {
  xcb_get_property_cookie_t cookie = xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, NULL);
  int same = 0;
  if (reply != NULL && reply->format == 8) {
    int length = xcb_get_property_value_length(reply);
    same = length == (int)strlen(title) && memcmp(xcb_get_property_value(reply), title, length) == 0;
  }
  free(reply);
  return same;
}

static int List(xcb_connection_t* x, xcb_window_t root, const char* title) {
  xcb_atom_t net_wm_name = Atom(x, "_NET_WM_NAME");
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), NULL);
  if (tree == NULL) return 1;
  xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), NULL);
    int mapped = attributes != NULL && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (mapped && (Named(x, children[i], net_wm_name, title) || Named(x, children[i], XCB_ATOM_WM_NAME, title))) {
      printf("0x%08x\n", (unsigned)children[i]);
    }
  }
  free(tree);
  return 0;
}

static int Close(xcb_connection_t* x, int count, char** ids) {
  xcb_client_message_event_t message;
  memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.type = Atom(x, "WM_PROTOCOLS");
  message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  int status = 0;
  for (int i = 0; i < count; ++i) {
    char* end = NULL;
    message.window = (xcb_window_t)strtoul(ids[i], &end, 0);
    if (end == ids[i] || *end != '\0') return 2;
    xcb_generic_error_t* error =
        xcb_request_check(x, xcb_send_event_checked(x, 0, message.window, XCB_EVENT_MASK_NO_EVENT, (char*)&message));
    if (error != NULL) {
      fprintf(stderr, "xwindows: no window %s\n", ids[i]);
      free(error);
      status = 1;
    }
  }
  return status;
}

int main(int argc, char** argv) {
  int list = argc == 3 && strcmp(argv[1], "list") == 0;
  if (!list && !(argc >= 3 && strcmp(argv[1], "close") == 0)) {
    fprintf(stderr, "usage: xwindows list TITLE | xwindows close ID...\n");
    return 2;
  }
  int screen = 0;
  xcb_connection_t* x = xcb_connect(NULL, &screen);
  if (xcb_connection_has_error(x)) {
    fprintf(stderr, "xwindows: cannot reach the display \"%s\"\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  while (screen-- > 0) xcb_screen_next(&screens);
  xcb_window_t root = screens.data->root;
  int status = list ? List(x, root, argv[2]) : Close(x, argc - 2, argv + 2);
  if (status == 2) fprintf(stderr, "usage: xwindows close ID...: an ID is a number, as list prints it\n");
  xcb_disconnect(x);
  return status;
}
