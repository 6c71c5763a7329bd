/*
 * Overwrites the colour of every face already in the builder.
 */
#include "platform/scene/MeshBuilder.h"

namespace scene {

void MeshBuilder::SetColour(Colour colour)
{
    for (MeshFace& face : m_faces)
        face.colour = colour;
}

}  // namespace scene
