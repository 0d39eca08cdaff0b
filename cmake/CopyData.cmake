# Copies the shipped help documents and answer animations into the program folder.
file(GLOB help "${SRC}/help/*")
if(help)
  file(COPY ${help} DESTINATION ${DEST})
endif()
file(GLOB pics "${SRC}/TkPicS/*")
if(pics)
  file(COPY ${pics} DESTINATION ${DEST}/TkPicS)
endif()
