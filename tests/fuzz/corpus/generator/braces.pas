unit Braces;
interface
type
  TBrace = class(TObject) // {not a comment} \temp
  public
    procedure Run(const S: string = '{\}'); // } { \par
    property Text: string read FText;
  published
    property Item[Index: Integer]: string read GetItem write SetItem; default;
  end;
function Escape(const S: string = '\'): string;
implementation
