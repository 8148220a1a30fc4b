unit Documented;

{ The licence header of the unit: no topic takes it. }

interface

uses
  Classes;

type
  /// <summary>A shape on a <c>TCanvas</c>, drawn by <see cref="Paint"/>.</summary>
  /// <remarks>Shapes are not thread-safe; see <see cref="TShapeList"/>.</remarks>
  TShape = class(TObject)
  public
    /// <summary>Moves the shape by <paramref name="DX"/> and <paramref name="DY"/>.</summary>
    /// <param name="DX">Pixels to the right, &lt; 0 for the left.</param>
    /// <param name="DY">Pixels down.</param>
    /// <returns>True when the shape moved &amp; was painted again.</returns>
    /// <exception cref="EInvalidOperation">When the shape is locked.</exception>
    function MoveBy(DX, DY: Integer): Boolean;
    /// Paints the shape:
    /// <code>
    ///   Shape.Paint;
    ///   if Shape.Visible then
    ///     Shape.Invalidate;
    /// </code>
    /// <para>A second paragraph with an <unknown>unknown tag</unknown>.</para>
    procedure Paint; virtual;
    // Two slash lines, with
    //   their indentation shared.
    //
    // And a paragraph of their own.
    procedure Clear;
    property Visible: Boolean read FVisible write FVisible; // shown when True
  end;

  { The list of shapes of a drawing.

    Keeps the shapes in their order of painting. }
  TShapeList = class(TObject)
  public
    (* Adds a shape at the end; braces {like these} and backslashes \ are text. *)
    procedure Add(Shape: TShape);
  end;

{ Makes a shape.
  @param Kind the kind, as @code(TShapeKind(0)) for a rectangle
  @returns the new shape, owned by the caller
  @raises EOutOfMemory when none can be made
  @seealso TShape
  @seealso(TShapeList.Add) }
function MakeShape(Kind: Integer): TShape;

(** Frees every shape; see @link(TShape.Clear the clearing) and @link(Nowhere).
  * Framed lines lose their star. *)
procedure FreeShapes;

implementation

{ A comment of the implementation: no topic takes it. }
procedure FreeShapes;
begin
end;

end.
