unit Esc{1};
interface
type
  T{A} = class(T\B)
  public
    procedure Run(const S: string = '{'); // \temp }
    property Text: string read FText write FText; // {
  published
    property Caption{1};
  end;
procedure Go(A: Integer;
  B: string = '}\'); // \par
implementation
