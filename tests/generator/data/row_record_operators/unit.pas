unit Rows;
interface
type
  TPoint3 = record
    X, Y, Z: Double;
    function Length: Double;
    class operator Add(const A, B: TPoint3): TPoint3;
    class operator Implicit(const A: Double): TPoint3;
  end;
  TVariant = packed record
    case Kind: Byte of
      0: (AsInteger: Integer);
      1: (AsDouble: Double; Inner: record Lo, Hi: Word; end);
  end;
  TCounter = object
    procedure Step;
  end;
implementation
end.
